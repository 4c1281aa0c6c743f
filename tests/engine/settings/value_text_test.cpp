/*
 * Checks the settings' text conversions. readStreamValue parses a wide string into a typed value
 * the way stream extraction would, reports success and leaves the target untouched on failure. The
 * format functions turn numbers, colours and vectors back into text. The cases pin the edges:
 * leading spaces, trailing letters, signs, overflow, unsigned negatives and six significant digits
 * for floats.
 */
#include "settings/value_text.h"

#include <gtest/gtest.h>

#include "math/color.h"
#include "math/vector3.h"

using namespace Engine;

TEST(ValueText, IntegersReadAsAStreamDoes) {
  struct Case {
    const wchar_t* text;
    Bool read;
    Int value;
  };
  // 12px stops at the letters, 0x10 reads only the 0 because no base prefix is taken, and
  // 2147483648 is one past the Int maximum, so it fails and 99 stays.
  const Case cases[] = {
      {L"12px", true, 12},   {L" 5", true, 5},       {L"-7", true, -7},
      {L"0x10", true, 0},    {L"", false, 99},       {L"abc", false, 99},
      {L"2147483648", false, 99}, {L"+3", true, 3},
  };
  for (const Case& c : cases) {
    Int out = 99;
    EXPECT_EQ(readStreamValue(c.text, out), c.read) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST(ValueText, UnsignedRefusesNegativeAndOverflow) {
  // 4294967295 is the UInt maximum; one more, or a minus sign, fails and 9 stays.
  const std::pair<const wchar_t*, UInt> cases[] = {
      {L"4294967295", 4294967295u}, {L"4294967296", 9u}, {L"-1", 9u}, {L"10", 10u}};
  for (const auto& [text, expected] : cases) {
    UInt out = 9;
    readStreamValue(text, out);
    EXPECT_EQ(out, expected) << text;
  }
  UInt16 small = 9;
  // 65536 is one past the UInt16 maximum.
  EXPECT_FALSE(readStreamValue(L"65536", small));
  EXPECT_EQ(small, 9);
}

TEST(ValueText, BoolAcceptsOnlyZeroAndOne) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"0", 0}, {L"1", 1}, {L"2", -1}, {L"yes", -1}, {L"true", -1}, {L"", -1}, {L" 1", 1}};
  for (const auto& [text, expected] : cases) {
    // Both starting values are tried, so a failure is seen to keep the value rather than reset it;
    // -1 in the expected column marks a failure.
    for (const Bool start : {false, true}) {
      Bool out = start;
      readStreamValue(text, out);
      EXPECT_EQ(out, expected < 0 ? start : expected == 1) << text;
    }
  }
}

TEST(ValueText, FloatsKeepSixSignificantDigits) {
  EXPECT_EQ(formatFloat(0.1f), L"0.1");
  // Six significant digits round 1234567 to 1.23457e+06, which reads back as 1234570.
  EXPECT_EQ(formatFloat(1234567.0f), L"1.23457e+06");
  EXPECT_EQ(formatFloat(3.14159265), L"3.14159");
  EXPECT_EQ(formatFloat(-2.0f), L"-2");
  Float out = 0;
  EXPECT_TRUE(readStreamValue(L"1.23457e+06", out));
  EXPECT_EQ(out, 1234570.0f);
  // 1e999 is beyond float range, so the read fails and the previous value stays.
  EXPECT_FALSE(readStreamValue(L"1e999", out));
  EXPECT_EQ(out, 1234570.0f);
}

TEST(ValueText, ColoursAndVectors) {
  EXPECT_EQ(formatColor(DXColor(1, 1, 1, 1)), L"0xffffffff");
  // Hex digits are alpha, red, green, blue, without leading zeros: blue alone with zero alpha is
  // 0xff.
  EXPECT_EQ(formatColor(DXColor(1, 0, 0, 1)), L"0xffff0000");
  EXPECT_EQ(formatColor(DXColor(0, 0, 1, 0)), L"0xff");
  EXPECT_EQ(formatColor(DXColor()), L"0x0");
  EXPECT_EQ(formatVector3(Vector3(1.5f, -2.0f, 0.1f)), L"1.5 -2 0.1");
  EXPECT_EQ(formatInt(-42), L"-42");
  EXPECT_EQ(formatUInt(4294967295u), L"4294967295");
}
