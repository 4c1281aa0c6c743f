#include "xml_builder.h"

#include <algorithm>
#include <iterator>

#include "math/encoding.h"

namespace Engine {

namespace {

// A stable sort without the temporary buffer of std::stable_sort: elements
// have a few attributes and children each, and most are in order already.
template <class Iterator, class Less>
void sortRun(Iterator first, Iterator last, Less less) {
  if (last - first > 32) {
    std::stable_sort(first, last, less);
    return;
  }
  for (Iterator i = first + (first != last ? 1 : 0); i < last; ++i) {
    if (!less(*i, *(i - 1))) continue;
    auto moving = *i;
    Iterator j = i;
    for (; j > first && less(moving, *(j - 1)); --j) *j = *(j - 1);
    *j = moving;
  }
}

}  // namespace

cXMLBuilder::cXMLBuilder(cXMLElement& root, XMLStore& store)
    : m_root(root), m_store(store), m_names(store.names), m_tags(store.tags) {}

cXMLElement& cXMLBuilder::current() {
  return m_open == 1 ? m_root : m_store.elements[m_elements[m_open - 1]];
}

void cXMLBuilder::openRoot() {
  m_open = 1;
  if (m_texts.empty()) {
    m_elements.resize(1);
    m_children.resize(1);
    m_texts.resize(1);
  }
  m_attributes_start = static_cast<UInt>(m_store.attributes.size());
}

void cXMLBuilder::openChild(UInt tag) {
  const UInt index = static_cast<UInt>(m_store.elements.size());
  m_store.elements.emplace_back(&m_store, tag);
  m_children[m_open - 1].push_back(index);
  if (m_texts.size() <= m_open) {
    m_elements.resize(m_open + 1);
    m_children.resize(m_open + 1);
    m_texts.resize(m_open + 1);
  }
  m_elements[m_open] = index;
  ++m_open;
  m_attributes_start = static_cast<UInt>(m_store.attributes.size());
}

void cXMLBuilder::open(const char* tag, std::size_t length) {
  openChild(m_tags.find(reinterpret_cast<const unsigned char*>(tag), length));
}

void cXMLBuilder::open(const UInt16* tag) {
  std::size_t length = 0;
  Bool ascii = true;
  for (; tag[length]; ++length) ascii = ascii && tag[length] < 0x80;
  if (ascii) {
    // ASCII units are the tag's bytes.
    openChild(m_tags.find(tag, length));
    return;
  }
  const WString wide(tag, tag + length);
  const String narrow = utf16ToUtf8(wide.data(), wide.size());
  open(narrow.data(), narrow.size());
}

void cXMLBuilder::attribute(const UInt16* name, std::size_t name_length, const UInt16* value,
                            std::size_t value_length) {
  const UInt offset = static_cast<UInt>(m_store.units.size());
  m_store.units.insert(m_store.units.end(), value, value + value_length);
  m_store.attributes.push_back({m_names.find(name, name_length), offset, static_cast<UInt>(value_length)});
}

void cXMLBuilder::endAttributes() {
  const auto first = m_store.attributes.begin() + m_attributes_start;
  const auto by_name = [this](const XMLStore::Attribute& a, const XMLStore::Attribute& b) {
    return a.name != b.name && m_store.names[a.name] < m_store.names[b.name];
  };
  sortRun(first, m_store.attributes.end(), by_name);
  // After a stable sort the first of equal names is the document's first.
  const auto last = std::unique(first, m_store.attributes.end(),
                                [](const XMLStore::Attribute& a, const XMLStore::Attribute& b) { return a.name == b.name; });
  m_store.attributes.erase(last, m_store.attributes.end());
  current().setAttributes(m_attributes_start, static_cast<UInt>(m_store.attributes.size()) - m_attributes_start);
}

void cXMLBuilder::text(const UInt16* units, std::size_t count) {
  std::vector<UInt16>& pending = m_texts[m_open - 1];
  pending.insert(pending.end(), units, units + count);
}

void cXMLBuilder::sortChildren(std::vector<UInt>& children) const {
  const auto by_tag = [this](UInt a, UInt b) {
    const UInt tag_a = m_store.elements[a].tag(), tag_b = m_store.elements[b].tag();
    return tag_a != tag_b && m_store.tags[tag_a] < m_store.tags[tag_b];
  };
  sortRun(children.begin(), children.end(), by_tag);
}

void cXMLBuilder::close() {
  if (m_open == 0) return;
  cXMLElement& element = current();
  std::vector<UInt16>& text = m_texts[m_open - 1];
  element.setText(static_cast<UInt>(m_store.units.size()), static_cast<UInt>(text.size()));
  m_store.units.insert(m_store.units.end(), text.begin(), text.end());
  text.clear();
  std::vector<UInt>& children = m_children[m_open - 1];
  sortChildren(children);
  element.setChildren(static_cast<UInt>(m_store.children.size()), static_cast<UInt>(children.size()));
  m_store.children.insert(m_store.children.end(), children.begin(), children.end());
  children.clear();
  --m_open;
}

void cXMLBuilder::finish() {
  while (m_open > 0) close();
}

}  // namespace Engine
