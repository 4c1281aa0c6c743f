/*
 * Answers queries on an element whose data live in a shared XMLStore. The element itself keeps
 * only its tag index, its attribute range (with the store pointer inside m_attributes), the start
 * and count of its run in the store's child list, and the offset and length of its text in the
 * store's units. The builder fills these ranges when the element closes and sorts each run of
 * children by tag, so the lookups here find all children with one tag by binary search as one
 * contiguous run. The value getters parse the element's text on every call.
 */
#include "xml/xml_element.h"

#include <optional>

#include "math/convert.h"
#include "math/encoding.h"
#include "xml_store.h"

namespace Engine {

// The element starts with no attributes, children or text; the builder sets these ranges later.
cXMLElement::cXMLElement(const XMLStore* store, UInt tag) : m_attributes(store, 0, 0), m_tag(tag) {}

// Nothing is freed: the element's data belong to the store.
Bool cXMLElement::release() { return true; }

void cXMLElement::attachStore(const XMLStore* store) {
  // Points the element at a store and empties every range, so no index from an earlier store is
  // used.
  m_attributes = XMLAttributes(store, 0, 0);
  m_first_child = m_child_count = m_text_offset = m_text_length = 0;
}

void cXMLElement::setAttributes(UInt first, UInt count) {
  m_attributes.setRange(first, count);
}

void cXMLElement::setChildren(UInt first, UInt count) {
  m_first_child = first;
  m_child_count = count;
}

void cXMLElement::setText(UInt offset, UInt length) {
  m_text_offset = offset;
  m_text_length = length;
}

const cXMLElement& cXMLElement::child(UInt index) const {
  // index is a position in the store's child list, not among this element's children.
  const XMLStore& store = *m_attributes.store();
  return store.elements[store.children[index]];
}

std::pair<UInt, UInt> cXMLElement::childRun(const String& tag) const {
  const XMLStore& store = *m_attributes.store();
  // Tags compare as texts, which is the same order the builder's ranks give, so the run can be
  // binary-searched.
  const auto below = [&](UInt index) { return store.tags[child(index).m_tag] < tag; };
  const auto above = [&](UInt index) { return tag < store.tags[child(index).m_tag]; };
  // Children are in tag order: two binary searches find the run.
  UInt low = m_first_child, high = m_first_child + m_child_count;
  // A lower bound and then an upper bound: for children tagged a, b, b, c and tag b, low stops at
  // the first b and end stops after the second, giving a run of two; an absent tag gives low ==
  // end.
  while (low < high) {
    const UInt middle = low + (high - low) / 2;
    if (below(middle))
      low = middle + 1;
    else
      high = middle;
  }
  // The second search starts from low, since nothing before it can match.
  UInt end = low;
  high = m_first_child + m_child_count;
  while (end < high) {
    const UInt middle = end + (high - end) / 2;
    if (above(middle))
      high = middle;
    else
      end = middle + 1;
  }
  return {low, end};
}

const cXMLElement* cXMLElement::firstChild(const String& tag) const {
  const auto run = childRun(tag);
  return run.first < run.second ? &child(run.first) : nullptr;
}

UInt cXMLElement::getChildrenWithAttributes(const String& tag, const XMLAttributes& filter, XMLList& out) const {
  const auto run = childRun(tag);
  for (UInt i = run.first; i < run.second; ++i) {
    const XMLAttributes& attributes = child(i).m_attributes;
    Bool matches = true;
    // Every filter attribute must be present with an equal value; an empty filter matches every
    // child with the tag.
    for (UInt f = 0; f < filter.size() && matches; ++f) {
      const WString& name = filter.nameAt(f);
      const UInt at = attributes.indexOf(name.data(), name.size());
      matches = at < attributes.size() && attributes.valueEquals(at, filter.valueAt(f));
    }
    if (matches) out.push_back(const_cast<cXMLElement*>(&child(i)));
  }
  return 0;
}

UInt cXMLElement::getChildren(const String& tag, XMLList& out) const {
  const auto run = childRun(tag);
  // Appends to out without clearing it and returns only the number added.
  for (UInt i = run.first; i < run.second; ++i) out.push_back(const_cast<cXMLElement*>(&child(i)));
  return run.second - run.first;
}

Bool cXMLElement::getChild(const String& tag, iXML*& out) const {
  const cXMLElement* found = firstChild(tag);
  if (!found) return false;
  out = const_cast<cXMLElement*>(found);
  return true;
}

Bool cXMLElement::getChildAt(UInt index, iXML*& out, String* tag) const {
  // index counts among this element's children, which are in tag order rather than document order.
  if (index >= m_child_count) return false;
  const cXMLElement& found = child(m_first_child + index);
  out = const_cast<cXMLElement*>(&found);
  // The tag is copied only when the caller asks for it.
  if (tag) *tag = m_attributes.store()->tags[found.m_tag];
  return true;
}

namespace {

template <class T, class Read>
Bool childValue(const cXMLElement* child, T& out, Read read) {
  // When there is no such child, out is left unchanged.
  if (!child) return false;
  out = read(child);
  return true;
}

}  // namespace

Bool cXMLElement::getChildValue(const String& tag, Bool& out) const {
  // Each overload below reads only the first child with the tag.
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getBool(); });
}
Bool cXMLElement::getChildValue(const String& tag, DXColor& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getDXColor(); });
}
Bool cXMLElement::getChildValue(const String& tag, Vector2& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getVector2(); });
}
Bool cXMLElement::getChildValue(const String& tag, LongLong& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getLongLong(); });
}
Bool cXMLElement::getChildValue(const String& tag, Double& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getDouble(); });
}
Bool cXMLElement::getChildValue(const String& tag, Float& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getFloat(); });
}
Bool cXMLElement::getChildValue(const String& tag, ULong& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getULong(); });
}
Bool cXMLElement::getChildValue(const String& tag, Long& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getLong(); });
}
Bool cXMLElement::getChildValue(const String& tag, WString& out) const {
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return c->getWString(); });
}
Bool cXMLElement::getChildValue(const String& tag, String& out) const {
  // The child's text is converted to UTF-8.
  return childValue(firstChild(tag), out, [](const cXMLElement* c) { return wideToUtf8(c->getWString()); });
}

UInt cXMLElement::findDescendants(const String& tag, XMLList& out) const {
  // The result is not in document order: an element's matching children are all listed before any
  // of their descendants.
  getChildren(tag, out);
  for (UInt i = 0; i < m_child_count; ++i) child(m_first_child + i).findDescendants(tag, out);
  // Counts everything in out, including entries it held before the call.
  return static_cast<UInt>(out.size());
}

iXML::ChildIterator cXMLElement::childrenBegin() const {
  return XMLChildren(m_attributes.store(), m_first_child, m_child_count).begin();
}

String cXMLElement::getString() const {
  const WString text = getWString();
  return utf16ToUtf8(text.data(), text.size());
}

WString cXMLElement::getWString() const { return m_attributes.store()->text(m_text_offset, m_text_length); }

namespace {

template <class T>
T readNumber(const WString& text) {
  // Starts at zero before fromString reads the text into it.
  T value = 0;
  fromString(value, text);
  return value;
}

}  // namespace

// Each getter parses the text again; nothing is cached.
Float cXMLElement::getFloat() const { return readNumber<Float>(getWString()); }
Double cXMLElement::getDouble() const { return readNumber<Double>(getWString()); }
Int cXMLElement::getInt() const { return readNumber<Int>(getWString()); }
UInt cXMLElement::getUInt() const { return readNumber<UInt>(getWString()); }
Long cXMLElement::getLong() const { return readNumber<Long>(getWString()); }
ULong cXMLElement::getULong() const { return readNumber<ULong>(getWString()); }
LongLong cXMLElement::getLongLong() const { return readNumber<LongLong>(getWString()); }
Bool cXMLElement::getBool() const {
  Bool value = false;
  fromString(value, getWString());
  return value;
}

Vector2 cXMLElement::getVector2() const {
  Vector2 value(0.0f, 0.0f);
  fromString(value, getWString());
  return value;
}

DXColor cXMLElement::getDXColor() const {
  DXColor colour;
  // Always ARGB, whatever the length, unlike the general colour reader.
  UInt value = 0;
  // If readHexNumber rejects the text, the colour stays default-constructed.
  if (readHexNumber(getWString(), value)) colour.fromARGB(value);
  return colour;
}

const std::pair<const WString, WString>* cXMLElement::getAttributeAt(UInt index) const {
  // One process-wide position, which the next call moves.
  static std::optional<std::pair<const WString, WString>> position;
  if (index >= m_attributes.size()) return nullptr;
  // Copies the name and value into the shared slot, overwriting what an earlier call returned.
  position.emplace(m_attributes.nameAt(index), m_attributes.valueAt(index));
  return &*position;
}

WString cXMLElement::getAttribute(const wchar_t* name) const {
  // No WString is built for the name: this is the system's most frequent call.
  const UInt at = m_attributes.indexOf(name, std::char_traits<wchar_t>::length(name));
  // A missing name gives an empty text, the same as an empty value.
  return at < m_attributes.size() ? m_attributes.valueAt(at) : WString();
}

WString cXMLElement::getAttribute(const WString& name) const {
  const UInt at = m_attributes.indexOf(name.data(), name.size());
  return at < m_attributes.size() ? m_attributes.valueAt(at) : WString();
}

iXML::AttributeIterator cXMLElement::attributesBegin() const { return m_attributes.begin(); }
UInt cXMLElement::getChildCount() const { return m_child_count; }
UInt cXMLElement::getChildCount(const String& tag) const {
  // Counts one tag's run without copying any children.
  const auto run = childRun(tag);
  return run.second - run.first;
}
const XMLAttributes& cXMLElement::getAttributes() const { return m_attributes; }
UInt cXMLElement::getAttributeCount() const { return static_cast<UInt>(m_attributes.size()); }
UInt cXMLElement::getChildrenCount() const { return getChildCount(); }

const String& cXMLElement::getFileName() const {
  // A function-local static, so the returned reference stays valid after the call when no store is
  // attached.
  static const String none;
  const XMLStore* store = m_attributes.store();
  return store ? store->file : none;
}

}  // namespace Engine
