#pragma once
// Stores each distinct text once in a list and finds its index again from
// the units of a text being read, without building a string for the lookup
// (an open-addressing hash table of list indexes). It also keeps each
// text's rank in text order, so sorting by text compares two numbers.
//
// The hash starts from a value of this run and each text's whole hash is
// kept and compared before its units: no document can be made whose texts
// meet in one run of slots, so a lookup costs the same whatever the texts.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/types.h"

namespace Engine {

// A value of this run: the clock at the first call and where the program
// is loaded.
inline std::uint64_t internedHashStart() {
  static const std::uint64_t start =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&internedHashStart)) * 0x9E3779B97F4A7C15ull;
  return start;
}

template <class Text>
class cXMLInterned {
 public:
  explicit cXMLInterned(std::vector<Text>& texts) : m_texts(texts), m_slots(64, kEmpty) {
    for (UInt i = 0; i < m_texts.size(); ++i) add(i, hashOf(m_texts[i].data(), m_texts[i].size()));
  }

  // The index of the text with these units, added to the list when new.
  template <class Unit>
  UInt find(const Unit* units, std::size_t length) {
    const std::uint64_t hash = hashOf(units, length);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const UInt slot = m_slots[i];
      if (slot == kEmpty) break;
      if (m_hashes[slot] == hash && equal(m_texts[slot], units, length)) return slot;
    }
    const UInt index = static_cast<UInt>(m_texts.size());
    Text text;
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<typename Text::value_type>(units[i]);
    m_texts.push_back(std::move(text));
    add(index, hash);
    return index;
  }

  // The text's place among the list's texts in text order.
  UInt rank(UInt index) const { return m_ranks[index]; }

 private:
  static constexpr UInt kEmpty = ~0u;

  template <class Unit>
  static UInt valueOf(Unit unit) {
    return static_cast<UInt>(static_cast<std::make_unsigned_t<Unit>>(unit));
  }

  // FNV-1a from the run's value, its bits then mixed so the slot depends on
  // all of them.
  template <class Unit>
  static std::uint64_t hashOf(const Unit* units, std::size_t length) {
    std::uint64_t hash = internedHashStart();
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ valueOf(units[i])) * 0x100000001B3ull;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
  }

  template <class Unit>
  static Bool equal(const Text& text, const Unit* units, std::size_t length) {
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (valueOf(text[i]) != valueOf(units[i])) return false;
    return true;
  }

  // Places a text new to the list in the table and in text order.
  void add(UInt index, std::uint64_t hash) {
    m_hashes.push_back(hash);
    // At most half full, so a probe always ends at an empty slot.
    if (2 * (std::size_t{index} + 1) > m_slots.size()) {
      m_slots.assign(2 * m_slots.size(), kEmpty);
      for (UInt i = 0; i < index; ++i) place(i);
    }
    place(index);
    const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), index,
                                     [this](UInt a, UInt b) { return m_texts[a] < m_texts[b]; });
    const auto first = m_sorted.insert(at, index);
    m_ranks.push_back(0);
    for (auto i = first; i != m_sorted.end(); ++i) m_ranks[*i] = static_cast<UInt>(i - m_sorted.begin());
  }

  void place(UInt index) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = m_hashes[index] & mask;
    while (m_slots[i] != kEmpty) i = (i + 1) & mask;
    m_slots[i] = index;
  }

  std::vector<Text>& m_texts;
  std::vector<UInt> m_slots;
  std::vector<std::uint64_t> m_hashes;  // by list index
  std::vector<UInt> m_sorted;           // list indexes in text order
  std::vector<UInt> m_ranks;            // by list index
};

}  // namespace Engine
