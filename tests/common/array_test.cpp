// Fixed-length values from one attribute: separators, partial texts, the
// modulo index and truncating scales in Float.
#include "common/array.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Array, BlanksOrCommasSeparateTheValues) {
  // Blanks, commas and a comma followed by a blank all split the same way.
  for (const WString& text : {WString(L"10 20 30"), WString(L"10,20,30"), WString(L"10, 20, 30")}) {
    cArray<Int, 3> values;
    values.parse(text);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], 20);
    EXPECT_EQ(values[2], 30);
  }
}

TEST(Array, ValuesFromTheFirstThatDoesNotReadKeepTheirDefaults) {
  struct Case {
    const wchar_t* text;
    Float expected[3];
  };
  // Reading stops at the first value that does not read. In "1 x 3" the "3" after "x" keeps its
  // default, and in "1 2 3 4" the fourth value is dropped because there are only three slots.
  for (const Case& c : {Case{L"", {7, 7, 7}}, Case{L"1.5", {1.5f, 7, 7}}, Case{L"1 x 3", {1, 7, 7}},
                        Case{L"1 2 3 4", {1, 2, 3}}}) {
    cArray<Float, 3> values;
    values.fill(7.0f);
    values.parse(c.text);
    for (UInt i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], c.expected[i]) << i;
  }
}

// A number running into any other character is no value: "0x10" is not 0
// followed by 10.
TEST(Array, AValueIsReadWhole) {
  struct Case {
    const wchar_t* text;
    std::size_t count;
    Int expected[3];
  };
  for (const Case& c : {Case{L"0x10 0x10 0x10", 0, {7, 7, 7}}, Case{L"10;20;30", 0, {7, 7, 7}},
                        Case{L"1 2.5.3 4", 1, {1, 7, 7}}, Case{L"1 2 3x", 2, {1, 2, 7}}}) {
    cArray<Int, 3> values;
    values.fill(7);
    Bool unread = false;
    // The return value counts the values read. The flag reports that text was left over. "1 2 3x"
    // reads two values, because "3x" is not a whole number.
    EXPECT_EQ(values.parse(c.text, &unread), c.count) << c.text;
    EXPECT_TRUE(unread) << c.text;
    for (UInt i = 0; i < 3; ++i) EXPECT_EQ(values[i], c.expected[i]) << c.text << " " << i;
  }
  cArray<Double, 3> numbers;
  Bool unread = true;
  // Tabs and newlines also separate values, and exponent notation reads. With every value
  // consumed, the flag is cleared.
  EXPECT_EQ(numbers.parse(L"1e3\t-2.5,\n0.25", &unread), 3u);
  EXPECT_FALSE(unread);
  EXPECT_DOUBLE_EQ(numbers[0], 1000.0);
  EXPECT_DOUBLE_EQ(numbers[1], -2.5);
  EXPECT_DOUBLE_EQ(numbers[2], 0.25);
}

TEST(Array, IndicesWrapAroundTheCount) {
  cArray<Int, 3> values;
  values.parse(L"4 5 6");
  // The index is taken modulo three: 3 gives slot 0 and 7 gives slot 1.
  EXPECT_EQ(values.at(3), 4);
  EXPECT_EQ(values.at(7), 5);
}

TEST(Array, ScalingTruncatesTheFloatProduct) {
  cArray<Int, 3> values;
  values.parse(L"100 60 160");
  // 160 times 0.7f is about 111.999998, which would truncate to 111. The Float product rounds to
  // exactly 112.0 first, so 112 is kept.
  values.scale(0.7f);
  EXPECT_EQ(values[0], 70);
  EXPECT_EQ(values[1], 42);
  EXPECT_EQ(values[2], 112);
}

TEST(Array, AScaledIntSaturates) {
  cArray<Int, 3> values;
  values.parse(L"2147483647 -2147483647 -1");
  // Doubling INT_MAX or -2147483647 saturates at INT_MAX and INT_MIN, while -1 doubles normally to
  // -2.
  values.scale(2.0f);
  EXPECT_EQ(values[0], INT_MAX);
  EXPECT_EQ(values[1], INT_MIN);
  EXPECT_EQ(values[2], -2);
  values.parse(L"1000000000 1 1");
  // A NaN scale gives 0 instead of an undefined conversion.
  values.scale(NAN);
  EXPECT_EQ(values[0], 0);
}

}  // namespace
