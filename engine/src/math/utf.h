#pragma once
// Strict UTF-8 and UTF-16 steps shared by the bounded conversions: malformed
// input becomes U+FFFD instead of being passed through.
#include <cstddef>
#include <cstdint>

namespace Engine::utf {

constexpr char32_t kReplacement = 0xFFFD;

inline bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes one code point from UTF-16 units at `i` and steps past it. A
// surrogate without its partner gives U+FFFD.
inline char32_t decodeUtf16(const wchar_t* text, std::size_t count, std::size_t& i) {
  const char32_t u = static_cast<char32_t>(text[i]) & 0xFFFF;
  ++i;
  if (isHighSurrogate(u)) {
    if (i < count) {
      const char32_t low = static_cast<char32_t>(text[i]) & 0xFFFF;
      if (isLowSurrogate(low)) {
        ++i;
        return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    return kReplacement;
  }
  if (isLowSurrogate(u)) return kReplacement;
  return u;
}

// Decodes one code point from UTF-8 bytes at `i` and steps past it. An
// invalid or truncated sequence gives U+FFFD and consumes its valid prefix
// (at least one byte).
inline char32_t decodeUtf8(const unsigned char* text, std::size_t size, std::size_t& i) {
  const unsigned char lead = text[i];
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t follow = 0;
  char32_t value = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    follow = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    follow = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    follow = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++i;
    return kReplacement;
  }
  ++i;
  for (std::size_t k = 0; k < follow; ++k) {
    if (i >= size) return kReplacement;
    const unsigned char c = text[i];
    if (c < low || c > high) return kReplacement;
    value = (value << 6) | (c & 0x3F);
    low = 0x80;
    high = 0xBF;
    ++i;
  }
  return value;
}

// Writes the UTF-8 form of a code point; returns its length (1 to 4).
inline std::size_t encodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Writes the UTF-16 form of a code point; returns its length (1 or 2).
inline std::size_t encodeUtf16(char32_t cp, wchar_t* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<wchar_t>(cp);
    return 1;
  }
  cp -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

}  // namespace Engine::utf
