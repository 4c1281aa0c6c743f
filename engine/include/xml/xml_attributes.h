#pragma once
// The attributes of one XML element: unique names in name order (UTF-16
// units compared as unsigned numbers), each with its value. An element's
// attributes are a view into its document's shared storage (names stored
// once per document, values packed in one buffer); a set made by a caller,
// such as a filter, owns storage of its own. Iteration hands out
// (name, value) pairs made on access.
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "core/types.h"

namespace Engine {

struct XMLStore;

class XMLAttributes {
 public:
  using value_type = std::pair<const WString, WString>;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = XMLAttributes::value_type;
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
  using iterator = const_iterator;

  XMLAttributes();
  // A set of its own; a repeated name keeps its first value.
  XMLAttributes(std::initializer_list<std::pair<WString, WString>> entries);
  // A view of `count` attributes of a document's storage from `first` on.
  XMLAttributes(const XMLStore* store, UInt first, UInt count);
  XMLAttributes(const XMLAttributes& other);
  XMLAttributes(XMLAttributes&& other) noexcept;
  XMLAttributes& operator=(const XMLAttributes& other);
  XMLAttributes& operator=(XMLAttributes&& other) noexcept;
  ~XMLAttributes();

  // Adds the pair to a set of its own unless the name is there already;
  // true when it was added.
  Bool emplace(const WString& name, const WString& value);

  const_iterator begin() const { return const_iterator(m_store, m_first); }
  const_iterator end() const { return const_iterator(m_store, m_first + m_count); }
  const_iterator find(const WString& name) const;
  std::size_t count(const WString& name) const { return find(name) != end() ? 1 : 0; }
  std::size_t size() const { return m_count; }
  Bool empty() const { return m_count == 0; }

  // Reading without building pairs: the index-th name and value, and the
  // index of a name (size() when it is missing).
  const WString& nameAt(UInt index) const;
  WString valueAt(UInt index) const;
  UInt indexOf(const wchar_t* name, std::size_t length) const;
  // True when the index-th value holds exactly these units.
  Bool valueEquals(UInt index, const WString& value) const;

  const XMLStore* store() const { return m_store; }
  // Points a view at other attributes of its storage.
  void setRange(UInt first, UInt count) {
    m_first = first;
    m_count = count;
  }

 private:
  // The first index whose name is not below `name`.
  UInt lowerBound(const wchar_t* name, std::size_t length) const;

  std::unique_ptr<XMLStore> m_own;
  const XMLStore* m_store = nullptr;
  UInt m_first = 0;
  UInt m_count = 0;
};

}  // namespace Engine
