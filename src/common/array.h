#pragma once
// A fixed number of values read from one attribute: per-level tower, bullet
// and mission values. Every read takes the index modulo the count, so a
// level past the last value reads the first again and no index falls
// outside.
#include <cstddef>
#include <cwctype>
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

  // Values in order, separated by white space or a comma. A value is read
  // whole: a number that runs into any other character ("0x10", "1.5.3",
  // "10;20") does not read. The first value that does not read keeps its old
  // value, and so do all after it: an empty text changes nothing. Returns how
  // many values read; `unread`, when given, tells whether the reading stopped
  // at text that is no value (rather than at the text's end or after N
  // values).
  std::size_t parse(const WString& text, Bool* unread = nullptr) {
    std::wistringstream stream(text);
    if (unread) *unread = false;
    for (std::size_t i = 0; i < N; ++i) {
      stream >> std::ws;
      if (stream.eof()) return i;
      T value{};
      if (!(stream >> value) || !endsValue(stream)) {
        if (unread) *unread = true;
        return i;
      }
      m_values[i] = value;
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
  // Takes the separator after a value; false when the value runs on into
  // anything else.
  static Bool endsValue(std::wistringstream& stream) {
    const std::wistringstream::int_type next = stream.peek();
    if (next == std::wistringstream::traits_type::eof()) return true;
    const wchar_t c = std::wistringstream::traits_type::to_char_type(next);
    if (c != L',' && !std::iswspace(static_cast<std::wint_t>(c))) return false;
    stream.get();
    return true;
  }

  T m_values[N] = {};
};
