/*
 * Keeps an XML element as a tree of heap-allocated cXML nodes. Each node owns its children in a
 * multimap keyed by tag, plus its attributes keyed by name and its text as wide characters. The
 * tree is grown through addChild, setAttribute and appendText. Readers look children up by tag,
 * filter them by attribute values or collect every descendant with a tag. Each getter converts the
 * element's text to a number, vector, colour or UTF-8 on every call. Deleting a node deletes its
 * whole subtree.
 */
#include <iterator>
#include <utility>

#include "math/convert.h"
#include "math/encoding.h"
#include "xml/xml.h"

namespace Engine {

cXML::cXML() : cResource(String()) {}

cXML::~cXML() {
  // Each node owns its children, so deleting the root frees the whole tree recursively; any child
  // pointer a getter handed out dies with its parent.
  for (auto& child : m_child_elements) delete child.second;
}

Bool cXML::release() { return true; }

cXML* cXML::addChild(const String& tag) {
  cXML* child = new cXML();
  // A multimap inserts after the equal keys: one tag keeps document order.
  // The end as hint puts the new child after every equal tag.
  m_child_elements.emplace_hint(m_child_elements.end(), tag, child);
  return child;
}

void cXML::setAttribute(WString name, WString value) { m_attributes.emplace(std::move(name), std::move(value)); }

void cXML::appendText(const wchar_t* text, std::size_t count) { m_text.append(text, count); }

void cXML::appendText(const UInt16* units, std::size_t count) {
  const std::size_t start = m_text.size();
  // Sized once: appending a range of another character type would build a
  // temporary string first.
  m_text.resize(start + count);
  // Each UTF-16 unit becomes one wchar_t as it stands, so surrogate pairs are not combined; with
  // count 0 the loop does nothing.
  for (std::size_t i = start; i < m_text.size(); ++i) m_text[i] = static_cast<wchar_t>(units[i - start]);
}

const cXML* cXML::firstChild(const String& tag) const {
  const auto found = m_child_elements.find(tag);
  // With several children of one tag this returns the one find lands on, and every getChildValue
  // overload reads that one.
  return found == m_child_elements.end() ? nullptr : static_cast<const cXML*>(found->second);
}

// A child matches when every filter pair names an attribute it has, with an equal value; an empty
// filter matches every child of the tag. Matches are appended to out, which is not cleared first.
UInt cXML::getChildrenWithAttributes(const String& tag, const XMLAttributes& filter, XMLList& out) const {
  const auto run = m_child_elements.equal_range(tag);
  for (auto it = run.first; it != run.second; ++it) {
    const XMLAttributes& attributes = it->second->getAttributes();
    Bool matches = true;
    for (const auto& wanted : filter) {
      const auto found = attributes.find(wanted.first);
      if (found == attributes.end() || found->second != wanted.second) {
        matches = false;
        break;
      }
    }
    if (matches) out.push_back(it->second);
  }
  return 0;
}

UInt cXML::getChildren(const String& tag, XMLList& out) const {
  UInt count = 0;
  const auto run = m_child_elements.equal_range(tag);
  // Appends rather than replaces; the count returned covers only what this call added.
  for (auto it = run.first; it != run.second; ++it, ++count) out.push_back(it->second);
  return count;
}

Bool cXML::getChild(const String& tag, iXML*& out) const {
  const auto found = m_child_elements.find(tag);
  if (found == m_child_elements.end()) return false;
  out = found->second;
  return true;
}

Bool cXML::getChildAt(UInt index, iXML*& out, String* tag) const {
  if (index >= m_child_elements.size()) return false;
  // std::next walks the map, so the cost grows with the index; the order is the map's, in which
  // children of one tag stay together.
  const auto it = std::next(m_child_elements.begin(), index);
  out = it->second;
  if (tag) *tag = it->first;
  return true;
}

namespace {

template <class T, class Read>
Bool childValue(const cXML* child, T& out, Read read) {
  // A missing child leaves out untouched and returns false, so a default the caller set beforehand
  // survives.
  if (!child) return false;
  out = read(child);
  return true;
}

}  // namespace

Bool cXML::getChildValue(const String& tag, Bool& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getBool(); });
}
Bool cXML::getChildValue(const String& tag, DXColor& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getDXColor(); });
}
Bool cXML::getChildValue(const String& tag, Vector2& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getVector2(); });
}
Bool cXML::getChildValue(const String& tag, LongLong& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getLongLong(); });
}
Bool cXML::getChildValue(const String& tag, Double& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getDouble(); });
}
Bool cXML::getChildValue(const String& tag, Float& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getFloat(); });
}
Bool cXML::getChildValue(const String& tag, ULong& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getULong(); });
}
Bool cXML::getChildValue(const String& tag, Long& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getLong(); });
}
Bool cXML::getChildValue(const String& tag, WString& out) const {
  return childValue(firstChild(tag), out, [](const cXML* c) { return c->getWString(); });
}
Bool cXML::getChildValue(const String& tag, String& out) const {
  // Only this overload converts, turning the child's wide text into UTF-8; the others return the
  // child's parsed value.
  return childValue(firstChild(tag), out, [](const cXML* c) { return wideToUtf8(c->getWString()); });
}

// Direct matches come first, then each child's subtree in turn, depth first. The result is the
// whole size of out: with 2 entries already in out and 3 found, it returns 5.
UInt cXML::findDescendants(const String& tag, XMLList& out) const {
  getChildren(tag, out);
  for (const auto& child : m_child_elements) child.second->findDescendants(tag, out);
  return static_cast<UInt>(out.size());
}

iXML::ChildIterator cXML::childrenBegin() const { return m_child_elements.begin(); }

String cXML::getString() const { return utf16ToUtf8(m_text.data(), m_text.size()); }

WString cXML::getWString() const { return m_text; }

namespace {

template <class T>
T readNumber(const WString& text) {
  // Starting at zero means text that fromString does not convert reads as 0 rather than as an
  // indeterminate value.
  T value = 0;
  fromString(value, text);
  return value;
}

}  // namespace

Float cXML::getFloat() const { return readNumber<Float>(m_text); }
Double cXML::getDouble() const { return readNumber<Double>(m_text); }
Int cXML::getInt() const { return readNumber<Int>(m_text); }
UInt cXML::getUInt() const { return readNumber<UInt>(m_text); }
Long cXML::getLong() const { return readNumber<Long>(m_text); }
ULong cXML::getULong() const { return readNumber<ULong>(m_text); }
LongLong cXML::getLongLong() const { return readNumber<LongLong>(m_text); }
Bool cXML::getBool() const {
  Bool value = false;
  fromString(value, m_text);
  return value;
}

Vector2 cXML::getVector2() const {
  Vector2 value(0.0f, 0.0f);
  fromString(value, m_text);
  return value;
}

DXColor cXML::getDXColor() const {
  DXColor colour;
  // Always ARGB, whatever the length, unlike the general colour reader.
  UInt value = 0;
  // Text that does not read as hex leaves the default-constructed colour.
  if (readHexNumber(m_text, value)) colour.fromARGB(value);
  return colour;
}

const std::pair<const WString, WString>* cXML::getAttributeAt(UInt index) const {
  // Walks the attributes linearly; an index past the end gives null instead of dereferencing the
  // end.
  if (index >= m_attributes.size()) return nullptr;
  return &*std::next(m_attributes.begin(), index);
}

WString cXML::getAttribute(const wchar_t* name) const { return getAttribute(WString(name)); }

WString cXML::getAttribute(const WString& name) const {
  const auto found = m_attributes.find(name);
  // A missing attribute and one with an empty value both come back as an empty string.
  return found == m_attributes.end() ? WString() : found->second;
}

iXML::AttributeIterator cXML::attributesBegin() const { return m_attributes.begin(); }
UInt cXML::getChildCount() const { return static_cast<UInt>(m_child_elements.size()); }
UInt cXML::getChildCount(const String& tag) const { return static_cast<UInt>(m_child_elements.count(tag)); }
const XMLAttributes& cXML::getAttributes() const { return m_attributes; }
UInt cXML::getAttributeCount() const { return static_cast<UInt>(m_attributes.size()); }
// Same count as getChildCount with no tag: every child of every tag.
UInt cXML::getChildrenCount() const { return getChildCount(); }

}  // namespace Engine
