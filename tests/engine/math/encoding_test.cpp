/*
 * Checks the engine's text helpers against fixed tables: length-prefixed narrow and wide string
 * reads, in-place replacement, XML escaping and unescaping, UTF-8 and UTF-16 conversion, a
 * minutes-and-seconds formatter and a bounded wide-to-narrow copy. The bytes helper builds raw
 * inputs from integer lists, so bytes above 0x7F can be written without escape sequences. Most
 * wide-string expectations are made by passing the narrow expectation through utf8ToUtf16, so
 * those checks assume that converter is right.
 */
#include "math/encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each int is narrowed to char, so values 128 to 255 keep their low eight bits; this is how the
// tests place non-ASCII bytes into a String.
String bytes(std::initializer_list<int> list) {
  String out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

// Four zero bytes are a length of zero. The returned count covers only the prefix, so the trailing
// 'x' is not read, and the output's old content is replaced rather than appended to.
TEST(LengthPrefixed, EmptyNarrowConsumesFourBytes) {
  const String data = bytes({0, 0, 0, 0, 'x'});
  String out = "old";
  EXPECT_EQ(readString(data.data(), out), 4u);
  EXPECT_EQ(out, "");
}

// The result is the number of bytes consumed, prefix plus payload: 4 + 3 = 7 for "abc", then 4 + 1
// = 5 for "d". Adding it to the pointer therefore lands on the next record.
TEST(LengthPrefixed, NarrowStringAndNext) {
  const String data = bytes({3, 0, 0, 0, 'a', 'b', 'c', 1, 0, 0, 0, 'd'});
  String first, second;
  const UInt used = readString(data.data(), first);
  EXPECT_EQ(used, 7u);
  EXPECT_EQ(readString(data.data() + used, second), 5u);
  EXPECT_EQ(first, "abc");
  EXPECT_EQ(second, "d");
}

// The length counts 16-bit units, not bytes: a count of 2 consumes 4 + 2 * 2 = 8 bytes, and each
// unit is read low byte first. The second record shows that surrogate units are copied as they
// stand, not combined.
TEST(LengthPrefixed, WideStringIsLittleEndianUnits) {
  const String data = bytes({2, 0, 0, 0, 0x61, 0, 0x62, 0});
  WString out;
  EXPECT_EQ(readWString(data.data(), out), 8u);
  EXPECT_EQ(out, L"ab");

  const String high = bytes({2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE});
  EXPECT_EQ(readWString(high.data(), out), 8u);
  EXPECT_EQ(out, WString({wchar_t(0xD83D), wchar_t(0xDE00)}));
}

// After each match the search resumes past the inserted text, so replacing "a" with "aa" turns
// three letters into six instead of looping forever.
TEST(ReplaceAll, InsertedTextIsNotSearchedAgain) {
  String text = "aaa";
  replaceAll(text, "a", "aa");
  EXPECT_EQ(text, "aaaaaa");
  WString wide = L"x--y--";
  replaceAll(wide, L"--", L"+");
  EXPECT_EQ(wide, L"x+y+");
}

struct EscapeCase {
  const char* plain;
  const char* escaped;
};

// Each row is checked in both directions and also in wide form. The "&lt;" row shows that an
// ampersand already starting an entity is escaped again.
TEST(XmlEscape, Table) {
  const EscapeCase cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
      {"&lt;", "&amp;lt;"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"it's", "it&apos;s"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xmlEscape(String(c.plain)), c.escaped) << c.plain;
    EXPECT_EQ(xmlUnescape(String(c.escaped)), c.plain) << c.escaped;
    EXPECT_EQ(xmlEscape(utf8ToUtf16(c.plain, std::strlen(c.plain))),
              utf8ToUtf16(c.escaped, std::strlen(c.escaped)));
  }
}

// Unescaping makes one left-to-right pass over the five named entities only, so "&amp;lt;" becomes
// "&lt;" and not "<".
TEST(XmlUnescape, Table) {
  const EscapeCase cases[] = {
      {"x &gt; y", "x > y"},
      {"&amp;lt;", "&lt;"},  // one pass: the inverse of escaping
      {"&#65;", "&#65;"},    // numeric references stay
      {"&amp", "&amp"},      // no closing ';'
      {"a & b", "a & b"},
      {"&quot;&apos;&lt;&gt;&amp;", "\"'<>&"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xmlUnescape(String(c.plain)), c.escaped) << c.plain;
  }
  EXPECT_EQ(xmlUnescape(WString(L"&amp;lt; &gt;")), L"&lt; >");
}

// Attribute escaping also writes tab, newline and carriage return as numeric references. It
// replaces any other byte below 0x20 with one fixed substitute sequence, and it passes spaces and
// multi-byte characters through unchanged.
TEST(XmlEscapeAttribute, Table) {
  const EscapeCase cases[] = {
      {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
      {"\t\n\r", "&#9;&#10;&#13;"},
      {"a\x01" "b\x1F", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"\"'\x20\xC3\xA9", "&quot;&apos; \xC3\xA9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xmlEscapeAttribute(String(c.plain)), c.escaped) << c.plain;
    EXPECT_EQ(xmlEscapeAttribute(utf8ToUtf16(c.plain, std::strlen(c.plain))),
              utf8ToUtf16(c.escaped, std::strlen(c.escaped)))
        << c.plain;
  }
}

struct DecodeCase {
  std::vector<int> utf8;
  std::vector<int> utf16;
};

// A leading mark is dropped only once and only at the very start. A truncated sequence at the end
// yields nothing. Five- and six-byte lead forms consume their whole length and yield a single
// 0xFFFD unit, and a lone 0xFF byte yields nothing.
TEST(Utf8ToUtf16, Table) {
  const DecodeCase cases[] = {
      {{0xEF, 0xBB, 0xBF, 0x41}, {0x41}},                      // mark skipped
      {{0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x41}, {0xFEFF, 0x41}},
      {{0xEF, 0xBB, 0xBF}, {}},
      {{0xEF, 0xBB}, {}},                                        // truncated
      {{0x41, 0xC3}, {0x41}},                                    // truncated tail dropped
      {{0xC3, 0xA9}, {0xE9}},
      {{0xE2, 0x82, 0xAC}, {0x20AC}},
      {{0x42, 0xEF, 0xBB, 0xBF}, {0x42, 0xFEFF}},                // only a first U+FEFF is dropped
      {{0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},              // four bytes: a surrogate pair
      {{0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, {0xD83D, 0xDE00}},  // pair written unit by unit
      {{0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}, {0xFFFD, 0x41}},    // five-byte form consumed
      {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, {0xFFFD}},
      {{0xFF}, {}},
  };
  for (const auto& c : cases) {
    String in;
    for (int b : c.utf8) in.push_back(static_cast<char>(b));
    WString expected;
    for (int u : c.utf16) expected.push_back(static_cast<wchar_t>(u));
    // The hex stream reports the first input byte so a failing row can be identified; every row
    // has at least one byte, so c.utf8[0] is in range.
    EXPECT_EQ(utf8ToUtf16(in.data(), in.size()), expected) << "case starting " << std::hex << c.utf8[0];
  }
}

// A valid pair becomes one four-byte character. A lone surrogate, at any position including the
// end, is written in its own three-byte form, and a zero unit produces no byte.
TEST(Utf16ToUtf8, Table) {
  const DecodeCase cases[] = {
      {{0x41}, {0x41}},
      {{0xC3, 0xA9}, {0xE9}},
      {{0xE2, 0x82, 0xAC}, {0x20AC}},
      {{0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},  // a pair is one character
      {{0xED, 0xA0, 0xBD, 0x41}, {0xD83D, 0x41}},    // a lone surrogate keeps its own form
      {{0x41, 0x42}, {0x41, 0x0, 0x42}},             // zero units give no byte
      {{}, {}},
      {{0x41, 0xED, 0xA0, 0xBD}, {0x41, 0xD83D}},    // a high surrogate ending the text
      {{0xEF, 0xBF, 0xBF, 0xEF, 0xBF, 0xBF}, {0xFFFF, 0xFFFF}},  // the longest form throughout
  };
  for (const auto& c : cases) {
    WString in;
    for (int u : c.utf16) in.push_back(static_cast<wchar_t>(u));
    String expected;
    for (int b : c.utf8) expected.push_back(static_cast<char>(b));
    EXPECT_EQ(utf16ToUtf8(in.data(), in.size()), expected);
  }
}

// A lone low surrogate after a valid pair must survive the trip through the narrow form unchanged.
// The wide output's previous content, "old", must be replaced rather than appended to.
TEST(Utf16ToUtf8, RoundTripsThroughUtf8) {
  WString text = L"Zo\u00e9 \u20ac ";
  text += wchar_t(0xD83D);
  text += wchar_t(0xDE00);
  text += wchar_t(0xDC00);  // lone low surrogate
  String narrow;
  utf16ToUtf8String(text, narrow);
  WString back = L"old";
  utf8ToUtf16String(narrow, back);
  EXPECT_EQ(back, text);
}

// Fractional seconds are truncated, not rounded: 59.99 gives 00:59 and 65.7 gives 01:05. Minutes
// are not capped at two digits, and negative input reads as zero.
TEST(FormatMinutesSeconds, Table) {
  const std::pair<Float, const wchar_t*> cases[] = {
      {0.0f, L"00:00"},   {59.99f, L"00:59"}, {65.7f, L"01:05"},
      {600.0f, L"10:00"}, {6000.0f, L"100:00"}, {-5.0f, L"00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatMinutesSeconds(c.first), c.second) << c.first;
}

// The size argument counts the terminator, and only whole characters are written. With size 5,
// "ab" uses 2 bytes, and the three-byte euro sign would need 3 more plus the terminator, so it is
// dropped and 2 is returned.
TEST(FormatWideToNarrow, BoundedOnWholeCharacters) {
  char buffer[8];
  EXPECT_EQ(Engine::formatWideToNarrow(buffer, L"abc", sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");

  // Room for four bytes: the three-byte euro sign after "ab" is left out whole.
  EXPECT_EQ(Engine::formatWideToNarrow(buffer, L"ab\u20acc", 5), 2);
  EXPECT_STREQ(buffer, "ab");

  // A pair needs four bytes plus the terminator, so a size of 4 leaves room only for an empty
  // string. A null source also yields an empty string.
  const wchar_t pair[] = {0xD83D, 0xDE00, 0};
  EXPECT_EQ(Engine::formatWideToNarrow(buffer, pair, sizeof buffer), 4);
  EXPECT_EQ(String(buffer), "\xF0\x9F\x98\x80");

  EXPECT_EQ(Engine::formatWideToNarrow(buffer, pair, 4), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(Engine::formatWideToNarrow(buffer, nullptr, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(Engine::formatWideToNarrow(buffer, L"x", 0), 0);
}

}  // namespace
