#pragma once
// Reads numbers out of narrow or wide text by fixed rules: '.' is always the
// decimal point, whatever the user's locale, and a failed or out-of-range
// read reports failure instead of writing a value.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine::numbers {

template <class C>
class Reader {
 public:
  Reader(const C* text, std::size_t size) : m_text(text), m_size(size) {}

  bool atEnd() const { return m_pos >= m_size; }

  // Takes exactly one character, whatever it is.
  bool skipOne() {
    if (atEnd()) return false;
    ++m_pos;
    return true;
  }

  // A signed decimal integer within [low, high].
  bool readSigned(std::int64_t low, std::int64_t high, std::int64_t& out) {
    skipSpace();
    bool negative = false;
    takeSign(negative);
    std::uint64_t magnitude = 0;
    if (!readDigits(10, magnitude)) return false;
    if (negative) {
      if (magnitude > static_cast<std::uint64_t>(-(low + 1)) + 1) return false;
      out = magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    } else {
      if (magnitude > static_cast<std::uint64_t>(high)) return false;
      out = static_cast<std::int64_t>(magnitude);
    }
    return out >= low && out <= high;
  }

  // An unsigned integer up to `high`; a '-' sign is refused.
  bool readUnsigned(unsigned base, std::uint64_t high, std::uint64_t& out) {
    skipSpace();
    bool negative = false;
    takeSign(negative);
    if (negative) return false;
    std::uint64_t value = 0;
    if (!readDigits(base, value) || value > high) return false;
    out = value;
    return true;
  }

  // A hexadecimal number, with an optional "0x" or "0X" in front.
  bool readHex(std::uint64_t high, std::uint64_t& out) {
    skipSpace();
    bool negative = false;
    takeSign(negative);
    if (negative) return false;
    if (peek(0) == C('0') && (peek(1) == C('x') || peek(1) == C('X')) && digitValue(peek(2)) < 16) {
      m_pos += 2;
    }
    std::uint64_t value = 0;
    if (!readDigits(16, value) || value > high) return false;
    out = value;
    return true;
  }

  // A decimal floating-point number: digits, optional fraction, optional
  // exponent. T is float or double; a value outside T's range fails.
  template <class T>
  bool readFloat(T& out) {
    skipSpace();
    std::string span;
    if (peek(0) == C('+') || peek(0) == C('-')) {
      if (peek(0) == C('-')) span.push_back('-');
      ++m_pos;
    }
    std::size_t digits = 0;
    digits += copyDigits(span);
    if (peek(0) == C('.')) {
      span.push_back('.');
      ++m_pos;
      digits += copyDigits(span);
    }
    if (digits == 0) return false;
    if (peek(0) == C('e') || peek(0) == C('E')) {
      std::size_t ahead = 1;
      if (peek(1) == C('+') || peek(1) == C('-')) ahead = 2;
      if (digitValue(peek(ahead)) < 10) {
        span.push_back('e');
        if (ahead == 2 && peek(1) == C('-')) span.push_back('-');
        m_pos += ahead;
        copyDigits(span);
      }
    }
    T value{};
    const auto result = std::from_chars(span.data(), span.data() + span.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != span.data() + span.size()) return false;
    out = value;
    return true;
  }

 private:
  C peek(std::size_t ahead) const { return m_pos + ahead < m_size ? m_text[m_pos + ahead] : C(0); }

  static bool isSpace(C c) {
    return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\r') || c == C('\v') || c == C('\f');
  }

  static unsigned digitValue(C c) {
    if (c >= C('0') && c <= C('9')) return static_cast<unsigned>(c - C('0'));
    if (c >= C('a') && c <= C('f')) return static_cast<unsigned>(c - C('a')) + 10;
    if (c >= C('A') && c <= C('F')) return static_cast<unsigned>(c - C('A')) + 10;
    return 99;
  }

  void skipSpace() {
    while (!atEnd() && isSpace(m_text[m_pos])) ++m_pos;
  }

  void takeSign(bool& negative) {
    if (peek(0) == C('+') || peek(0) == C('-')) {
      negative = peek(0) == C('-');
      ++m_pos;
    }
  }

  // The longest run of digits; saturates so that a huge run stays out of range.
  bool readDigits(unsigned base, std::uint64_t& value) {
    constexpr std::uint64_t kMax = ~std::uint64_t(0);
    bool any = false;
    value = 0;
    while (!atEnd() && digitValue(m_text[m_pos]) < base) {
      const unsigned d = digitValue(m_text[m_pos]);
      value = value > (kMax - d) / base ? kMax : value * base + d;
      any = true;
      ++m_pos;
    }
    return any;
  }

  std::size_t copyDigits(std::string& span) {
    std::size_t n = 0;
    while (!atEnd() && m_text[m_pos] >= C('0') && m_text[m_pos] <= C('9')) {
      span.push_back(static_cast<char>(m_text[m_pos]));
      ++m_pos;
      ++n;
    }
    return n;
  }

  const C* m_text;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

}  // namespace Engine::numbers
