/*
 * Checks fromString, which parses text into the type of its start value. It reads a leading prefix
 * and ignores trailing text. When the text is unreadable, overflows or is refused, it returns the
 * start value unchanged. Composite types read their fields in order, separated by one character.
 * The same file checks the UTF-8 and wide conversions, including their length caps and U+FFFD
 * replacement.
 */
#include "math/convert.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// T is deduced from start, so the start value chooses the parser and is also what comes back on
// failure.
template <class T>
T read(T start, const WString& text) {
  return fromString(start, text);
}

struct IntCase {
  const wchar_t* text;
  Int expected;
};

TEST(FromString, Int) {
  // Leading whitespace is skipped and trailing text ignored ("1.9" gives 1). Values past the Int
  // range, and a sign followed by a space, return the start value 5.
  const IntCase cases[] = {
      {L"", 5},  {L" 42abc", 42}, {L"abc", 5}, {L"-7", -7}, {L"+8", 8},
      {L"99999999999", 5},        {L"2147483647", 2147483647}, {L"-2147483648", -2147483647 - 1},
      {L"2147483648", 5},         {L"- 3", 5},  {L"\t\n 12px", 12}, {L"1.9", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(read<Int>(5, c.text), c.expected) << c.text;
}

TEST(FromString, UnsignedAndWide) {
  EXPECT_EQ(read<UInt>(5, L"4294967295"), 4294967295u);
  EXPECT_EQ(read<UInt>(5, L"4294967296"), 5u);
  EXPECT_EQ(read<UInt>(5, L"-1"), 5u);  // refused, not wrapped
  EXPECT_EQ(read<UInt16>(5, L"65535"), 65535);
  EXPECT_EQ(read<UInt16>(5, L"65536"), 5);
  EXPECT_EQ(read<LongLong>(5, L"-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(read<LongLong>(5, L"9223372036854775807"), INT64_MAX);
  EXPECT_EQ(read<LongLong>(5, L"9223372036854775808"), 5);
  EXPECT_EQ(read<LongLong>(5, L"123456789012"), 123456789012LL);
}

TEST(FromString, ULongHexOnlyWithExactPrefix) {
  // Hex is read only for a lowercase "0x" at the very start. "0X1F" and " 0x1F" are read as
  // decimal and stop after the 0. Anything past 32 bits, and a bare "0x", return the start value
  // 7.
  const std::pair<const wchar_t*, ULong> cases[] = {
      {L"0x1F", 31}, {L"0X1F", 0}, {L" 0x1F", 0}, {L"31", 31}, {L"0xffffffff", 0xFFFFFFFFu},
      {L"0x100000000", 7}, {L"0x", 7}, {L"", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(read<ULong>(7, c.first), c.second) << c.first;
}

TEST(FromString, FloatAndDouble) {
  // Parsing stops at the first character that cannot continue a number: "1,5" gives 1, and "2e"
  // gives 2. Overflow ("1e39"), "inf", "nan" and a lone "." return the start value.
  const std::pair<const wchar_t*, Float> cases[] = {
      {L"1.5", 1.5f}, {L"1,5", 1.0f}, {L"2e3", 2000.0f}, {L"-0.25", -0.25f}, {L".5", 0.5f},
      {L"3.", 3.0f},  {L"2e", 2.0f},  {L"1e-2x", 0.01f}, {L"", 0.5f},      {L"abc", 0.5f},
      {L"1e39", 0.5f}, {L"inf", 0.5f}, {L"nan", 0.5f},  {L"+4E+1", 40.0f}, {L".", 0.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(read<Float>(0.5f, c.first), c.second) << c.first;
  // The same text that overflows a Float fits a Double.
  EXPECT_EQ(read<Double>(0.5, L"1e39"), 1e39);
  EXPECT_EQ(read<Double>(0.5, L"0.1"), 0.1);
}

TEST(FromString, DecimalPointIgnoresLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const String saved = previous ? previous : "C";
  // Any comma-decimal locale the machine has; the point must still be '.'.
  const bool changed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_EQ(read<Float>(0.0f, L"1.5"), 1.5f);
  EXPECT_EQ(read<Float>(0.0f, L"1,5"), 1.0f);
  std::setlocale(LC_NUMERIC, saved.c_str());
  // The skip comes after the locale is restored, so the process is left as it was.
  if (!changed) GTEST_SKIP() << "no comma-decimal locale installed";
}

TEST(FromString, Bool) {
  // Text that reads as exactly 1 gives true, and any other number gives false. Text that is not a
  // number ("true", "false", empty) keeps the start value.
  const std::pair<const wchar_t*, Bool> from_false[] = {
      {L"1", true}, {L"+1", true}, {L"00", false}, {L"0", false}, {L"2", false},
      {L"true", false}, {L"yes", false}, {L"-1", false}, {L"", false},
  };
  for (const auto& c : from_false) EXPECT_EQ(read<Bool>(false, c.first), c.second) << c.first;
  EXPECT_TRUE(read<Bool>(true, L""));
  EXPECT_TRUE(read<Bool>(true, L"false"));
  EXPECT_FALSE(read<Bool>(true, L"0"));
}

TEST(FromString, Color) {
  DXColor base(0.2f, 0.2f, 0.2f, 0.3f);
  // Six hex digits set only red, green and blue, keeping alpha 0.3. With eight digits the top byte
  // sets alpha, 0x80 giving 128/255.
  EXPECT_EQ(read(base, L"ff0000"), DXColor(1, 0, 0, 0.3f));
  const DXColor half = read(base, L"80ff0000");
  EXPECT_EQ(half.toARGB(), 0x80FF0000u);
  EXPECT_EQ(half.a, 128 * (1.0f / 255.0f));
  EXPECT_EQ(read(base, L"0xff0000"), DXColor(1, 0, 0, 0));  // eight characters: alpha read
  EXPECT_EQ(read(base, L" ff0000"), DXColor(1, 0, 0, 0));   // seven characters
  // "0xff" is short, so alpha is kept and only blue is set.
  EXPECT_EQ(read(base, L"0xff"), DXColor(0, 0, 1, 0.3f));
  EXPECT_EQ(read(base, L"zz"), base);
  EXPECT_EQ(read(base, L""), base);
  EXPECT_EQ(read(base, L"1ffffffff"), base);  // beyond 32 bits
}

TEST(FromString, FirstWord) {
  // Only the first whitespace-separated word is taken. Blank text keeps the start value. A wide
  // word becomes UTF-8 when the target is a String.
  EXPECT_EQ(read<String>("old", L"  first second"), "first");
  EXPECT_EQ(read<String>("old", L"Hello world"), "Hello");
  EXPECT_EQ(read<String>("old", L" \t "), "old");
  EXPECT_EQ(read<String>("old", L""), "old");
  EXPECT_EQ(read<String>("old", L"caf\u00e9"), "caf\xC3\xA9");
  EXPECT_EQ(read<WString>(L"old", L" one\ttwo"), L"one");
  EXPECT_EQ(read<WString>(L"old", L"  "), L"old");
}

TEST(FromString, Composites) {
  // Exactly one character, whatever it is, is skipped between fields. In "3 ,4" the space is
  // skipped, the comma then fails as a number, and y keeps 2. A failed x leaves y unread as well.
  const std::pair<const wchar_t*, Vector2> cases[] = {
      {L"3,4", {3, 4}}, {L"3 4", {3, 4}}, {L"3;4", {3, 4}}, {L"3, 4", {3, 4}}, {L"3x4", {3, 4}},
      {L"3 ,4", {3, 2}}, {L"3,,4", {3, 2}}, {L"7", {7, 2}}, {L"", {1, 2}}, {L"a,4", {1, 2}},
      {L"1.5,-2.5junk", {1.5f, -2.5f}},
  };
  for (const auto& c : cases) {
    const Vector2 v = read(Vector2(1, 2), c.first);
    EXPECT_EQ(v.x, c.second.x) << c.first;
    EXPECT_EQ(v.y, c.second.y) << c.first;
  }

  const Point p = read(Point(9, 9), L"-3|12");
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, 12);
  const Point q = read(Point(9, 9), L"99999999999,1");
  EXPECT_EQ(q.x, 9);
  EXPECT_EQ(q.y, 9);  // a failed component leaves the later ones unread

  const Vector3 v3 = read(Vector3(), L"1,2,3");
  EXPECT_EQ(v3, Vector3(1, 2, 3));
  // A missing third field keeps its start value 7.
  const Vector3 part = read(Vector3(7, 7, 7), L"1,2");
  EXPECT_EQ(part, Vector3(1, 2, 7));

  Rect r;
  fromString(r, WString(L"0,0,10,20"));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 20);
  EXPECT_TRUE(r.empty);  // the flag is not touched
}

TEST(FromString, NarrowFamilySameRules) {
  // The String overloads follow the same rules as the wide ones.
  Int i = 5;
  EXPECT_EQ(fromString(i, String(" 42abc")), 42);
  ULong u = 0;
  EXPECT_EQ(fromString(u, String("0x1F")), 31u);
  Bool b = false;
  EXPECT_TRUE(fromString(b, String("+1")));
  Vector2 v(1, 2);
  fromString(v, String("3 ,4"));
  EXPECT_EQ(v, Vector2(3, 2));
  Float f = 0;
  EXPECT_EQ(fromString(f, String("1,5")), 1.0f);
}

TEST(Utf8ToWide, ConvertsAndBounds) {
  EXPECT_EQ(utf8ToWide("caf\xC3\xA9"), L"caf\u00e9");
  // Conversion stops at an embedded NUL, and a null pointer gives an empty result.
  EXPECT_EQ(utf8ToWide(String("a\0b", 3)), L"a");
  EXPECT_EQ(utf8ToWide(static_cast<const char*>(nullptr)), L"");
  // A character above U+FFFF becomes a surrogate pair. An invalid byte, or a sequence cut off at
  // the end, becomes one U+FFFD.
  EXPECT_EQ(utf8ToWide("\xF0\x9F\x98\x80"), WString({wchar_t(0xD83D), wchar_t(0xDE00)}));
  EXPECT_EQ(utf8ToWide("a\xFF" "b"), WString({L'a', wchar_t(0xFFFD), L'b'}));
  EXPECT_EQ(utf8ToWide("a\xC3"), WString({L'a', wchar_t(0xFFFD)}));

  // Output is capped at 254 wide units, so 300 characters come back as 254.
  EXPECT_EQ(utf8ToWide(String(254, 'x')).size(), 254u);
  EXPECT_EQ(utf8ToWide(String(300, 'x')).size(), 254u);
  // A pair that would pass the limit is left out whole.
  String text(253, 'x');
  text += "\xF0\x9F\x98\x80";
  EXPECT_EQ(utf8ToWide(text), WString(253, L'x'));
}

TEST(WideToUtf8, ConvertsAndBounds) {
  // Conversion stops at a NUL. A surrogate pair joins into one four-byte character, and a lone
  // high surrogate becomes EF BF BD.
  EXPECT_EQ(wideToUtf8(L"caf\u00e9"), "caf\xC3\xA9");
  EXPECT_EQ(wideToUtf8(WString(L"ab\0cd", 5)), "ab");
  EXPECT_EQ(wideToUtf8(WString({wchar_t(0xD83D), wchar_t(0xDE00)})), "\xF0\x9F\x98\x80");
  EXPECT_EQ(wideToUtf8(WString({wchar_t(0xD83D), L'a'})), "\xEF\xBF\xBD" "a");

  // The output is capped at 255 bytes. Two-byte characters stop at 127, using 254 bytes, because
  // one more would need 256.
  EXPECT_EQ(wideToUtf8(WString(255, L'x')).size(), 255u);
  const String two = wideToUtf8(WString(200, L'\u00e9'));
  EXPECT_EQ(two.size(), 254u);  // 127 whole characters; the 128th would not fit
  EXPECT_EQ(utf8ToWide(two), WString(127, L'\u00e9'));
}

}  // namespace
