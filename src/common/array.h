#pragma once
// A fixed number of values read from one attribute: per-level tower, bullet
// and mission values. Every read takes the index modulo the count, so a
// level past the last value reads the first again and no index falls
// outside.
#include <cstddef>
#include <sstream>
#include <type_traits>

#include "core/types.h"
#include "math/mathutil.h"

template <typename T, std::size_t N>
class cArray {
  static_assert(N > 0, "a cArray holds at least one value");

 public:
  cArray() = default;
  virtual ~cArray() = default;
  cArray(const cArray&) = default;
  cArray& operator=(const cArray&) = default;

  // Values in order, each followed by one separator character of any kind.
  // The first value that does not read keeps its old value, and so do all
  // after it: an empty text changes nothing. Returns how many values read;
  // `unread`, when given, tells whether the reading stopped at text that is
  // no value (rather than at the text's end or after N values).
  std::size_t parse(const WString& text, Bool* unread = nullptr) {
    std::wistringstream stream(text);
    if (unread) *unread = false;
    for (std::size_t i = 0; i < N; ++i) {
      stream >> std::ws;
      if (stream.eof()) return i;
      T value{};
      if (!(stream >> value)) {
        if (unread) *unread = true;
        return i;
      }
      m_values[i] = value;
      stream.get();
    }
    return N;
  }

  const T& at(std::size_t index) const { return m_values[index % N]; }
  T& at(std::size_t index) { return m_values[index % N]; }
  const T& operator[](std::size_t index) const { return at(index); }
  T& operator[](std::size_t index) { return at(index); }

  void fill(const T& value) {
    for (T& v : m_values) v = value;
  }
  // Each value times the factor, truncated toward zero; the product stays a
  // Float, as the prices derived from it expect. Int values saturate.
  void scale(Float factor) {
    for (T& v : m_values) {
      const Float product = static_cast<Float>(v) * factor;
      if constexpr (std::is_same_v<T, Int>)
        v = saturateToInt(product);
      else
        v = static_cast<T>(product);
    }
  }

  static constexpr std::size_t size() { return N; }

 private:
  T m_values[N] = {};
};
