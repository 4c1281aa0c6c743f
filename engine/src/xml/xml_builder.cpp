/*
 * Fills an XMLStore while a parser walks a document: openRoot comes first, then open, attribute,
 * endAttributes, text and close in document order, and finish comes last. Per-depth vectors hold
 * each open element's store index, its children so far and its pending text. close moves that text
 * and those children into the store as one contiguous run each, with the children sorted by tag
 * rank so element lookups can binary-search them. Adding calls count names, units, elements and
 * attributes against XMLReadLimits, and once exceeded() is set they add nothing.
 */
#include "xml_builder.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "math/encoding.h"

namespace Engine {

namespace {

// A stable sort without the temporary buffer of std::stable_sort: elements
// have a few attributes and children each, and most are in order already.
template <class Iterator, class Less>
void sortRun(Iterator first, Iterator last, Less less) {
  // Longer runs go to std::stable_sort; shorter ones use the insertion sort below, which costs one
  // comparison per element when the run is already in order.
  if (last - first > 32) {
    std::stable_sort(first, last, less);
    return;
  }
  // Starts at the second element, or at last for an empty run, so *(i - 1) is never read before
  // first.
  for (Iterator i = first + (first != last ? 1 : 0); i < last; ++i) {
    // Only an element strictly less than its predecessor moves, and it stops behind any equal one,
    // which keeps equal elements in their first order.
    if (!less(*i, *(i - 1))) continue;
    auto moving = *i;
    Iterator j = i;
    for (; j > first && less(moving, *(j - 1)); --j) *j = *(j - 1);
    *j = moving;
  }
}

}  // namespace

cXMLBuilder::cXMLBuilder(cXMLElement& root, XMLStore& store, const XMLReadLimits& limits)
    : m_root(root), m_store(store), m_limits(limits), m_names(store.names), m_tags(store.tags) {}

// Returns false so a caller can write return exceed(...); the message stays for exceeded().
Bool cXMLBuilder::exceed(UInt bound, const char* what) {
  m_exceeded = "more than " + std::to_string(bound) + " " + what;
  return false;
}

Bool cXMLBuilder::takeUnits(std::size_t count) {
  // Compares against what is left rather than adding first, so a huge count cannot overflow
  // m_units: with a bound of 100 and 90 taken, a count of 11 fails and a count of 10 passes.
  if (count > m_limits.units - m_units) return exceed(m_limits.units, "units of text, values and names");
  m_units += count;
  return true;
}

Bool cXMLBuilder::takeName(std::size_t before, std::size_t after, std::size_t length) {
  // Equal sizes mean the lookup found the text already listed, so it costs nothing more.
  if (before == after) return true;
  // The list already holds the new text when this runs, so the sum counts it: with a bound of 50,
  // the 50th distinct name passes and the 51st fails.
  if (m_store.names.size() + m_store.tags.size() > m_limits.names)
    return exceed(m_limits.names, "distinct tags and attribute names");
  return takeUnits(length);
}

// Needs at least one open element; the root lives outside the store's element list, so depth 1
// means the root.
cXMLElement& cXMLBuilder::current() {
  return m_open == 1 ? m_root : m_store.elements[m_elements[m_open - 1]];
}

void cXMLBuilder::openRoot() {
  m_open = 1;
  // The per-depth vectors are only ever grown, so calling openRoot again reuses them.
  if (m_texts.empty()) {
    m_elements.resize(1);
    m_children.resize(1);
    m_texts.resize(1);
  }
  // Attributes added from here on belong to the root until endAttributes gives them their range.
  m_attributes_start = static_cast<UInt>(m_store.attributes.size());
}

Bool cXMLBuilder::openChild(UInt tag) {
  if (m_store.elements.size() >= m_limits.elements) return exceed(m_limits.elements, "elements");
  const UInt index = static_cast<UInt>(m_store.elements.size());
  m_store.elements.emplace_back(&m_store, tag);
  // The new element is recorded as the parent's child now, but it reaches the store's child list
  // only when the parent closes.
  m_children[m_open - 1].push_back(index);
  // Depth m_open gets a slot the first time the document reaches it; later elements at that depth
  // reuse the slot, whose vectors close has cleared.
  if (m_texts.size() <= m_open) {
    m_elements.resize(m_open + 1);
    m_children.resize(m_open + 1);
    m_texts.resize(m_open + 1);
  }
  m_elements[m_open] = index;
  ++m_open;
  m_attributes_start = static_cast<UInt>(m_store.attributes.size());
  return true;
}

Bool cXMLBuilder::open(const char* tag, std::size_t length) {
  if (!m_exceeded.empty()) return false;
  const std::size_t before = m_store.tags.size();
  const UInt found = m_tags.find(reinterpret_cast<const unsigned char*>(tag), length);
  return takeName(before, m_store.tags.size(), length) && openChild(found);
}

Bool cXMLBuilder::open(const UInt16* tag) {
  std::size_t length = 0;
  Bool ascii = true;
  // Counts the units up to the terminating zero and notes whether all of them are below 0x80.
  for (; tag[length]; ++length) ascii = ascii && tag[length] < 0x80;
  // A non-ASCII tag is converted to UTF-8, so the tag list holds bytes in both cases.
  if (!ascii) {
    const WString wide(tag, tag + length);
    const String narrow = utf16ToUtf8(wide.data(), wide.size());
    return open(narrow.data(), narrow.size());
  }
  if (!m_exceeded.empty()) return false;
  // ASCII units are the tag's bytes.
  const std::size_t before = m_store.tags.size();
  const UInt found = m_tags.find(tag, length);
  return takeName(before, m_store.tags.size(), length) && openChild(found);
}

Bool cXMLBuilder::attribute(const UInt16* name, std::size_t name_length, const UInt16* value,
                            std::size_t value_length) {
  if (!m_exceeded.empty()) return false;
  if (m_store.attributes.size() >= m_limits.attributes) return exceed(m_limits.attributes, "attributes");
  const std::size_t before = m_store.names.size();
  const UInt found = m_names.find(name, name_length);
  // The name is counted before its value's units; both must fit, or nothing is stored.
  if (!takeName(before, m_store.names.size(), name_length) || !takeUnits(value_length)) return false;
  const UInt offset = static_cast<UInt>(m_store.units.size());
  // The value's units go straight to the store; the attribute keeps only their offset and length.
  m_store.units.insert(m_store.units.end(), value, value + value_length);
  m_store.attributes.push_back({found, offset, static_cast<UInt>(value_length)});
  return true;
}

void cXMLBuilder::endAttributes() {
  const auto first = m_store.attributes.begin() + m_attributes_start;
  const auto by_name = [this](const XMLStore::Attribute& a, const XMLStore::Attribute& b) {
    return m_names.rank(a.name) < m_names.rank(b.name);
  };
  // Ranks order names by text, so comparing two numbers sorts the element's attributes by name.
  sortRun(first, m_store.attributes.end(), by_name);
  // After a stable sort the first of equal names is the document's first.
  const auto last = std::unique(first, m_store.attributes.end(),
                                [](const XMLStore::Attribute& a, const XMLStore::Attribute& b) { return a.name == b.name; });
  // Drops the duplicates that unique left past the kept range, so the element's attributes form
  // one contiguous range.
  m_store.attributes.erase(last, m_store.attributes.end());
  current().setAttributes(m_attributes_start, static_cast<UInt>(m_store.attributes.size()) - m_attributes_start);
}

Bool cXMLBuilder::text(const UInt16* units, std::size_t count) {
  if (!m_exceeded.empty() || !takeUnits(count)) return false;
  // Text that arrives in several calls is joined in the buffer for the current depth.
  std::vector<UInt16>& pending = m_texts[m_open - 1];
  pending.insert(pending.end(), units, units + count);
  return true;
}

void cXMLBuilder::sortChildren(std::vector<UInt>& children) const {
  const auto by_tag = [this](UInt a, UInt b) {
    return m_tags.rank(m_store.elements[a].tag()) < m_tags.rank(m_store.elements[b].tag());
  };
  sortRun(children.begin(), children.end(), by_tag);
}

void cXMLBuilder::close() {
  if (m_open == 0) return;
  cXMLElement& element = current();
  std::vector<UInt16>& text = m_texts[m_open - 1];
  // The text's offset is the store's unit count before the append, so the element's text is one
  // run.
  element.setText(static_cast<UInt>(m_store.units.size()), static_cast<UInt>(text.size()));
  m_store.units.insert(m_store.units.end(), text.begin(), text.end());
  text.clear();
  std::vector<UInt>& children = m_children[m_open - 1];
  // The sort is stable, so children with the same tag keep document order; cXMLElement's tag
  // lookups rely on this tag order.
  sortChildren(children);
  // Descendants closed earlier have already appended their runs, so each element's children stay
  // contiguous: a root with children a and b gets its run [a, b] after a's own children.
  element.setChildren(static_cast<UInt>(m_store.children.size()), static_cast<UInt>(children.size()));
  m_store.children.insert(m_store.children.end(), children.begin(), children.end());
  children.clear();
  --m_open;
}

void cXMLBuilder::finish() {
  while (m_open > 0) close();
}

}  // namespace Engine
