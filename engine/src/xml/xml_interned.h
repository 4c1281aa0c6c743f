#pragma once
// Stores each distinct text once in a list and finds its index again from
// the units of a text being read, without building a string for the lookup
// (an open-addressing hash table of list indexes).
#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/types.h"

namespace Engine {

template <class Text>
class cXMLInterned {
 public:
  explicit cXMLInterned(std::vector<Text>& texts) : m_texts(texts), m_slots(64, kEmpty) {
    for (UInt i = 0; i < m_texts.size(); ++i) place(i);
  }

  // The index of the text with these units, added to the list when new.
  template <class Unit>
  UInt find(const Unit* units, std::size_t length) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hashOf(units, length) & mask;; i = (i + 1) & mask) {
      const UInt slot = m_slots[i];
      if (slot == kEmpty) break;
      if (equal(m_texts[slot], units, length)) return slot;
    }
    const UInt index = static_cast<UInt>(m_texts.size());
    Text text;
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<typename Text::value_type>(units[i]);
    m_texts.push_back(std::move(text));
    // At most half full, so a probe always ends at an empty slot.
    if (2 * m_texts.size() > m_slots.size()) {
      m_slots.assign(2 * m_slots.size(), kEmpty);
      for (UInt i = 0; i < m_texts.size(); ++i) place(i);
    } else {
      place(index);
    }
    return index;
  }

 private:
  static constexpr UInt kEmpty = ~0u;

  template <class Unit>
  static UInt valueOf(Unit unit) {
    return static_cast<UInt>(static_cast<std::make_unsigned_t<Unit>>(unit));
  }

  template <class Unit>
  static std::size_t hashOf(const Unit* units, std::size_t length) {
    std::size_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ valueOf(units[i])) * 16777619u;
    return hash;
  }

  template <class Unit>
  static Bool equal(const Text& text, const Unit* units, std::size_t length) {
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (valueOf(text[i]) != valueOf(units[i])) return false;
    return true;
  }

  void place(UInt index) {
    const Text& text = m_texts[index];
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hashOf(text.data(), text.size()) & mask;
    while (m_slots[i] != kEmpty) i = (i + 1) & mask;
    m_slots[i] = index;
  }

  std::vector<Text>& m_texts;
  std::vector<UInt> m_slots;
};

}  // namespace Engine
