/*
 * Reads length-prefixed strings from raw little-endian buffers, escapes and unescapes the five XML
 * named references, and converts text between narrow UTF-8 and 16-bit wide form. Attribute
 * escaping runs three steps in order: xmlCharacters swaps non-characters for the replacement,
 * escapeText rewrites the five markup characters, and control units below 0x20 then become numeric
 * references or the given replacement. The UTF converters each walk their input once, writing the
 * replacement where a value cannot be represented. The utf helpers decode and encode one code
 * point at a time. formatMinutesSeconds and formatWideToNarrow build short display strings whose
 * output is clamped or cut to fit.
 */
#include "math/encoding.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

#include "utf.h"

namespace {

// Builds a 32-bit count from four bytes, lowest first: bytes 05 01 00 00 give 0x105, or 261. The
// caller must make all four bytes readable.
UInt readCount(const void* data) {
  const auto* b = static_cast<const unsigned char*>(data);
  return static_cast<UInt>(b[0]) | (static_cast<UInt>(b[1]) << 8) | (static_cast<UInt>(b[2]) << 16) |
         (static_cast<UInt>(b[3]) << 24);
}

// Replaces matches left to right and resumes after the inserted text, so a replacement that
// contains the pattern is never rescanned: replacing "a" by "aa" in "aa" yields "aaaa". An empty
// pattern would match at one position forever, so the text is left as it is.
template <class S>
void replaceAllIn(S& text, const S& pattern, const S& replacement) {
  if (pattern.empty()) return;
  typename S::size_type pos = 0;
  while ((pos = text.find(pattern, pos)) != S::npos) {
    text.replace(pos, pattern.size(), replacement);
    pos += replacement.size();
  }
}

struct Entity {
  char character;
  const char* name;  // without '&' and ';'
};

// Same order as the escaping: '&' first.
constexpr Entity kEntities[] = {
    {'&', "amp"}, {'\'', "apos"}, {'>', "gt"}, {'<', "lt"}, {'"', "quot"},
};

// Copies each unit, turning any of the five markup characters into its named reference, so "a<b"
// becomes "a&lt;b". The output is never shorter than the input, which is why the input size is
// reserved.
template <class S>
S escapeText(const S& text) {
  S out;
  out.reserve(text.size());
  for (const auto c : text) {
    const Entity* hit = nullptr;
    for (const Entity& e : kEntities) {
      if (c == static_cast<typename S::value_type>(e.character)) hit = &e;
    }
    if (!hit) {
      out.push_back(c);
      continue;
    }
    out.push_back('&');
    for (const char* n = hit->name; *n; ++n) out.push_back(static_cast<typename S::value_type>(*n));
    out.push_back(';');
  }
  return out;
}

// Units below 0x20 are the ones XML either normalises (tab, LF, CR become
// spaces in an attribute, CR becomes LF in text) or cannot hold at all.
template <class S>
S escapeAttributeText(const S& text, const S& replacement) {
  using Unit = typename S::value_type;
  // Entity escaping runs first. Every unit it inserts is at or above 0x20, so the control pass
  // below never alters them.
  const S escaped = escapeText(text);
  S out;
  out.reserve(escaped.size());
  for (const Unit c : escaped) {
    // The cast to unsigned keeps a signed char from a byte above 0x7F counted as printable rather
    // than as a control unit.
    if (static_cast<std::make_unsigned_t<Unit>>(c) >= 0x20) {
      out.push_back(c);
      continue;
    }
    // Tab, LF and CR become numeric references, so a parser still sees the unit itself. Any other
    // control unit is replaced. Example: "a\tb" becomes "a&#9;b".
    const char* reference = c == Unit('\t') ? "&#9;" : c == Unit('\n') ? "&#10;" : c == Unit('\r') ? "&#13;" : nullptr;
    if (!reference) {
      out += replacement;
      continue;
    }
    for (const char* r = reference; *r; ++r) out.push_back(static_cast<Unit>(*r));
  }
  return out;
}

// Tests whether "&name;" starts at pos, where pos indexes the '&'. On success, length covers the
// whole reference, for example 4 for "&lt;". The bounds check comes first, so the loop never reads
// past the end.
template <class S>
bool entityAt(const S& text, std::size_t pos, const Entity& e, std::size_t& length) {
  const std::size_t n = std::strlen(e.name);
  if (pos + n + 2 > text.size()) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (text[pos + 1 + k] != static_cast<typename S::value_type>(e.name[k])) return false;
  }
  if (text[pos + 1 + n] != static_cast<typename S::value_type>(';')) return false;
  length = n + 2;
  return true;
}

// One left-to-right pass, so an unescaped '&' never starts a second entity.
template <class S>
S unescapeText(const S& text) {
  S out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = text[pos];
    std::size_t length = 0;
    const Entity* hit = nullptr;
    // Only a '&' can begin a reference. A '&' followed by an unknown name, such as "&#38;", is
    // copied unchanged.
    if (c == static_cast<typename S::value_type>('&')) {
      for (const Entity& e : kEntities) {
        if (entityAt(text, pos, e, length)) {
          hit = &e;
          break;
        }
      }
    }
    if (hit) {
      out.push_back(static_cast<typename S::value_type>(hit->character));
      // Skipping the whole reference means decoded output is never rescanned: "&amp;lt;" yields
      // "&lt;", not "<".
      pos += length;
    } else {
      out.push_back(c);
      ++pos;
    }
  }
  return out;
}

// Bytes that follow a lead byte, as in the reference converter.
std::size_t trailingBytes(unsigned char lead) {
  // Ranks a lead byte by its high bits. Bytes below 0xC0, continuation bytes included, count as
  // single-byte units.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// The marker bits of a well-formed sequence, at their positions.
constexpr std::uint32_t kMarkerOffsets[6] = {0x00000000, 0x00003080, 0x000E2080,
                                             0x03C82080, 0xFA082080, 0x82082080};

}  // namespace

// Reads a four-byte count and then that many bytes, returning the bytes consumed, 4 + count. A
// zero count yields an empty string and a return of 4.
UInt readString(const void* data, String& out) {
  const UInt count = readCount(data);
  out.clear();
  if (count == 0) return 4;
  out.assign(static_cast<const char*>(data) + 4, count);
  return 4 + count;
}

// The count is in units, and each unit is two little-endian bytes, so the return is 4 + 2 * count.
// Count 2 with bytes 41 00 42 00 yields "AB" and 8.
UInt readWString(const void* data, WString& out) {
  const UInt count = readCount(data);
  out.clear();
  if (count == 0) return 4;
  const auto* b = static_cast<const unsigned char*>(data) + 4;
  out.resize(count);
  for (UInt i = 0; i < count; ++i) {
    out[i] = static_cast<wchar_t>(b[2 * i] | (b[2 * i + 1] << 8));
  }
  return 4 + 2 * count;
}

void replaceAll(String& text, const String& pattern, const String& replacement) {
  replaceAllIn(text, pattern, replacement);
}

void replaceAll(WString& text, const WString& pattern, const WString& replacement) {
  replaceAllIn(text, pattern, replacement);
}

String xmlEscape(const String& text) { return escapeText(text); }
WString xmlEscape(const WString& text) { return escapeText(text); }
// U+FFFE and U+FFFF are not characters: XML refuses them like a broken
// sequence or a lone surrogate.
namespace {

bool isNonCharacter(char32_t cp) { return cp == 0xFFFE || cp == 0xFFFF; }

}  // namespace

// ASCII bytes are copied directly. Each other sequence is decoded to a code point, a non-character
// is swapped for the replacement, and the point is re-encoded.
String xmlCharacters(const String& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  String out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i++]));
      continue;
    }
    char32_t cp = Engine::utf::decodeUtf8(bytes, text.size(), i);
    if (isNonCharacter(cp)) cp = Engine::utf::kReplacement;
    char encoded[4];
    out.append(encoded, Engine::utf::encodeUtf8(cp, encoded));
  }
  return out;
}

// Does the same pass over 16-bit units. A surrogate pair is decoded into one code point before the
// check.
WString xmlCharacters(const WString& text) {
  WString out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = Engine::utf::decodeUtf16(text.data(), text.size(), i);
    if (isNonCharacter(cp)) cp = Engine::utf::kReplacement;
    wchar_t encoded[2];
    out.append(encoded, Engine::utf::encodeUtf16(cp, encoded));
  }
  return out;
}

// Non-characters are swapped out first, and escaping then works on the result. The string passed
// here is the one used for control units below 0x20.
String xmlEscapeAttribute(const String& text) {
  return escapeAttributeText(xmlCharacters(text), String("\xEF\xBF\xBD"));
}
WString xmlEscapeAttribute(const WString& text) {
  return escapeAttributeText(xmlCharacters(text), WString(1, wchar_t(0xFFFD)));
}
String xmlUnescape(const String& text) { return unescapeText(text); }
WString xmlUnescape(const WString& text) { return unescapeText(text); }

// Walks the bytes once, decoding each sequence into one or two wide units. A sequence cut short at
// the end of the input stops the loop, so its bytes produce nothing.
WString utf8ToUtf16(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  WString out;
  out.reserve(size);
  std::size_t pos = 0;
  bool mark_skipped = false;
  // A leading three-byte mark is skipped, and mark_skipped records that it was.
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    pos = 3;
    mark_skipped = true;
  }
  bool first = true;
  while (pos < size) {
    const std::size_t follow = trailingBytes(bytes[pos]);
    if (size - pos < follow + 1) break;
    std::uint32_t value = 0;
    // Adds the raw bytes with 6-bit shifts and then removes every marker bit in one subtraction.
    // Example: C3 A9 has one trailing byte, so (0xC3 << 6) + 0xA9 = 0x3169, and 0x3169 - 0x3080
    // gives 0xE9.
    for (std::size_t k = 0; k < follow; ++k) value = (value + bytes[pos + k]) << 6;
    value += bytes[pos + follow];
    value -= kMarkerOffsets[follow];
    pos += follow + 1;

    if (follow >= 4) {
      // Five- and six-byte forms are not UTF-8.
      out.push_back(static_cast<wchar_t>(Engine::utf::kReplacement));
    } else if (follow == 3 && value >= 0x10000) {
      // Values above 0x10FFFF cannot be written as a surrogate pair and become the replacement.
      // Values from 0x10000 up are split into a high and a low surrogate.
      if (value > 0x10FFFF) {
        out.push_back(static_cast<wchar_t>(Engine::utf::kReplacement));
      } else {
        wchar_t pair[2];
        Engine::utf::encodeUtf16(value, pair);
        out.append(pair, 2);
      }
    } else {
      // Shorter forms, and four-byte forms below 0x10000, are stored as one unit masked to 16
      // bits.
      const wchar_t unit = static_cast<wchar_t>(value & 0xFFFF);
      // A U+FEFF is dropped only when it is the first decoded unit and no mark was stripped, so at
      // most one leading mark is removed.
      if (!(unit == 0xFEFF && first && !mark_skipped)) out.push_back(unit);
    }
    first = false;
  }
  return out;
}

String utf16ToUtf8(const wchar_t* data, std::size_t count) {
  // Sized once for the longest form (three bytes a unit; a pair takes four
  // for its two) and written through a pointer, then cut to what was used.
  String out(count * 3, '\0');
  char* const start = &out[0];
  char* p = start;
  std::size_t i = 0;
  while (i < count) {
    // Units are masked to 16 bits, so wider wchar_t values are read as UTF-16 units.
    const char32_t unit = static_cast<char32_t>(data[i]) & 0xFFFF;
    if (unit < 0x80) {
      // Zero units are dropped.
      if (unit != 0) *p++ = static_cast<char>(unit);
      ++i;
      continue;
    }
    // A proper pair becomes one four-byte sequence; a lone surrogate is kept
    // as its own three-byte form so that the text still round-trips.
    if (Engine::utf::isHighSurrogate(unit) && i + 1 < count &&
        Engine::utf::isLowSurrogate(static_cast<char32_t>(data[i + 1]) & 0xFFFF)) {
      // This branch does not advance i, so decodeUtf16 must move i past both units of the pair.
      p += Engine::utf::encodeUtf8(Engine::utf::decodeUtf16(data, count, i), p);
    } else {
      p += Engine::utf::encodeUtf8(unit, p);
      ++i;
    }
  }
  // Trims the buffer to the bytes actually written.
  out.resize(static_cast<std::size_t>(p - start));
  return out;
}

// Replaces out's contents with the converted text, dropping a leading byte-order mark as
// utf8ToUtf16 does.
void utf8ToUtf16String(const String& text, WString& out) {
  out.clear();
  out = utf8ToUtf16(text.data(), text.size());
}

void utf16ToUtf8String(const WString& text, String& out) {
  out.clear();
  out = utf16ToUtf8(text.data(), text.size());
}

WString formatMinutesSeconds(Float seconds) {
  // Negative and non-numeric durations show as zero; huge ones are capped.
  Int whole = 0;
  if (seconds >= static_cast<Float>(INT_MAX)) {
    whole = INT_MAX;
  } else if (seconds > 0.0f) {
    whole = static_cast<Int>(seconds);
  }
  // Example: 125.7 seconds truncates to 125, which gives "02:05". Minutes grow past two digits,
  // since there is no hours field.
  const Int minutes = whole / 60;
  const Int rest = whole % 60;
  WString out;
  if (minutes < 10) out += L'0';
  out += std::to_wstring(minutes);
  out += L':';
  if (rest < 10) out += L'0';
  out += std::to_wstring(rest);
  return out;
}

namespace Engine {

// Writes the UTF-8 form of text into buffer, keeping one byte for the terminator, and returns the
// bytes written without the terminator. A code point that would not fit whole is left out, along
// with all that follow, so the output never ends mid-sequence. With buffer_size 1, only the
// terminator is written and 0 is returned. Null text gives an empty string.
Int formatWideToNarrow(char* buffer, const wchar_t* text, Int buffer_size) {
  if (!buffer || buffer_size <= 0) return 0;
  std::size_t used = 0;
  const std::size_t room = static_cast<std::size_t>(buffer_size) - 1;
  if (text) {
    const std::size_t count = std::wcslen(text);
    std::size_t i = 0;
    while (i < count) {
      char bytes[4];
      // decodeUtf16 advances i over one unit or over a surrogate pair.
      const std::size_t n = utf::encodeUtf8(utf::decodeUtf16(text, count, i), bytes);
      if (used + n > room) break;
      std::memcpy(buffer + used, bytes, n);
      used += n;
    }
  }
  buffer[used] = '\0';
  return static_cast<Int>(used);
}

}  // namespace Engine
