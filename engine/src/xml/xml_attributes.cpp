/*
 * Presents an element's attributes as a list sorted by name, either viewing a range of a shared
 * XMLStore or owning a private store. Names sit in the store's name table, and values sit as runs
 * of 16-bit units found by offset and length. Lookups binary-search the range, so it must stay
 * sorted, which emplace keeps by inserting at the lower bound. The first emplace turns a view into
 * an owner by copying the viewed range.
 */
#include "xml/xml_attributes.h"

#include <algorithm>

#include "xml_store.h"

namespace Engine {

XMLAttributes::const_iterator::value_type XMLAttributes::const_iterator::operator*() const {
  const XMLStore::Attribute& a = m_store->attributes[m_index];
  return value_type(m_store->names[a.name], m_store->text(a.value, a.length));
}

XMLAttributes::const_iterator::pointer XMLAttributes::const_iterator::operator->() const {
  // The pair is built into the iterator's own slot, so the returned pointer stays valid until the
  // next arrow call on that iterator.
  m_pair.emplace(**this);
  return &*m_pair;
}

XMLAttributes::XMLAttributes() = default;

XMLAttributes::XMLAttributes(std::initializer_list<std::pair<WString, WString>> entries) {
  // Entries go through emplace, so of two entries with the same name only the first is kept.
  for (const auto& entry : entries) emplace(entry.first, entry.second);
}

XMLAttributes::XMLAttributes(const XMLStore* store, UInt first, UInt count)
    : m_store(store), m_first(first), m_count(count) {}

// An owned store is deep-copied and the copy points at its own store; a viewed store is shared.
XMLAttributes::XMLAttributes(const XMLAttributes& other)
    : m_own(other.m_own ? std::make_unique<XMLStore>(*other.m_own) : nullptr),
      m_store(m_own ? m_own.get() : other.m_store),
      m_first(other.m_first),
      m_count(other.m_count) {}

XMLAttributes::XMLAttributes(XMLAttributes&& other) noexcept
    : m_own(std::move(other.m_own)), m_store(other.m_store), m_first(other.m_first), m_count(other.m_count) {
  // The source is left as an empty view.
  other.m_store = nullptr;
  other.m_first = other.m_count = 0;
}

XMLAttributes& XMLAttributes::operator=(const XMLAttributes& other) {
  if (this != &other) *this = XMLAttributes(other);
  return *this;
}

XMLAttributes& XMLAttributes::operator=(XMLAttributes&& other) noexcept {
  m_own = std::move(other.m_own);
  m_store = other.m_store;
  m_first = other.m_first;
  m_count = other.m_count;
  other.m_store = nullptr;
  other.m_first = other.m_count = 0;
  return *this;
}

XMLAttributes::~XMLAttributes() = default;

Bool XMLAttributes::emplace(const WString& name, const WString& value) {
  if (!m_own) {
    // A view becomes a set of its own, starting from what it shows.
    auto own = std::make_unique<XMLStore>();
    if (m_store) own->file = m_store->file;
    for (UInt i = 0; i < m_count; ++i) {
      const XMLStore::Attribute& a = m_store->attributes[m_first + i];
      own->names.push_back(m_store->names[a.name]);
      // The name index is i because exactly one name is pushed per copied attribute, in order.
      own->attributes.push_back({i, static_cast<UInt>(own->units.size()), a.length});
      own->units.insert(own->units.end(), m_store->units.begin() + a.value,
                        m_store->units.begin() + a.value + a.length);
    }
    m_own = std::move(own);
    m_store = m_own.get();
    m_first = 0;
  }
  const UInt at = lowerBound(name.data(), name.size());
  // A duplicate name returns false and adds nothing, though a view has by then become an owner.
  if (at < m_count && nameAt(at) == name) return false;
  XMLStore& own = *m_own;
  const UInt name_index = static_cast<UInt>(own.names.size());
  own.names.push_back(name);
  const XMLStore::Attribute added{name_index, static_cast<UInt>(own.units.size()), static_cast<UInt>(value.size())};
  for (const wchar_t unit : value) own.units.push_back(static_cast<UInt16>(unit));
  own.attributes.insert(own.attributes.begin() + at, added);
  ++m_count;
  return true;
}

const WString& XMLAttributes::nameAt(UInt index) const {
  return m_store->names[m_store->attributes[m_first + index].name];
}

WString XMLAttributes::valueAt(UInt index) const {
  const XMLStore::Attribute& a = m_store->attributes[m_first + index];
  return m_store->text(a.value, a.length);
}

Bool XMLAttributes::valueEquals(UInt index, const WString& value) const {
  const XMLStore::Attribute& a = m_store->attributes[m_first + index];
  return m_store->textEquals(a.value, a.length, value);
}

// Returns the first position whose name is not less than the one given. For names a, c, e and a
// search for d: middle 1 holds c, so low becomes 2; middle 2 holds e, so high becomes 2; the
// result is 2.
UInt XMLAttributes::lowerBound(const wchar_t* name, std::size_t length) const {
  UInt low = 0, high = m_count;
  while (low < high) {
    const UInt middle = low + (high - low) / 2;
    if (nameAt(middle).compare(0, WString::npos, name, length) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

UInt XMLAttributes::indexOf(const wchar_t* name, std::size_t length) const {
  const UInt at = lowerBound(name, length);
  // An absent name gives m_count, which find turns into the position one past the range.
  return at < m_count && nameAt(at).compare(0, WString::npos, name, length) == 0 ? at : m_count;
}

XMLAttributes::const_iterator XMLAttributes::find(const WString& name) const {
  return const_iterator(m_store, m_first + indexOf(name.data(), name.size()));
}

}  // namespace Engine
