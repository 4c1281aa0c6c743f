#pragma once
// The children of one XML element in child order (tag order, bytes compared
// as unsigned numbers; one tag keeps document order), a view into the
// document's storage. Iteration hands out (tag, child) pairs made on access.
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

#include "core/types.h"

namespace Engine {

class iXML;
struct XMLStore;

class XMLChildren {
 public:
  using value_type = std::pair<const String, iXML*>;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = XMLChildren::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;
    using pointer = const value_type*;

    const_iterator() = default;
    const_iterator(const XMLStore* store, UInt index) : m_store(store), m_index(index) {}
    const_iterator(const const_iterator& other) : m_store(other.m_store), m_index(other.m_index) {}
    const_iterator& operator=(const const_iterator& other) {
      m_store = other.m_store;
      m_index = other.m_index;
      return *this;
    }

    value_type operator*() const;
    // Points into the iterator: valid until it moves.
    pointer operator->() const;
    const_iterator& operator++() {
      ++m_index;
      return *this;
    }
    const_iterator operator++(int) {
      const const_iterator before(*this);
      ++m_index;
      return before;
    }
    Bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
    Bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

   private:
    const XMLStore* m_store = nullptr;
    UInt m_index = 0;
    mutable std::optional<value_type> m_pair;
  };

  XMLChildren(const XMLStore* store, UInt first, UInt count) : m_store(store), m_first(first), m_count(count) {}

  const_iterator begin() const { return const_iterator(m_store, m_first); }
  const_iterator end() const { return const_iterator(m_store, m_first + m_count); }
  std::size_t size() const { return m_count; }

 private:
  const XMLStore* m_store;
  UInt m_first;
  UInt m_count;
};

}  // namespace Engine
