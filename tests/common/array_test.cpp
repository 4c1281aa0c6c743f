// Fixed-length values from one attribute: separators, partial texts, the
// modulo index and truncating scales in Float.
#include "common/array.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Array, AnyOneCharacterSeparatesTheValues) {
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
  for (const Case& c : {Case{L"", {7, 7, 7}}, Case{L"1.5", {1.5f, 7, 7}}, Case{L"1 x 3", {1, 7, 7}},
                        Case{L"1 2 3 4", {1, 2, 3}}}) {
    cArray<Float, 3> values;
    values.fill(7.0f);
    values.parse(c.text);
    for (UInt i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], c.expected[i]) << i;
  }
}

TEST(Array, IndicesWrapAroundTheCount) {
  cArray<Int, 3> values;
  values.parse(L"4 5 6");
  EXPECT_EQ(values.at(3), 4);
  EXPECT_EQ(values.at(7), 5);
}

TEST(Array, ScalingTruncatesTheFloatProduct) {
  cArray<Int, 3> values;
  values.parse(L"100 60 160");
  values.scale(0.7f);
  EXPECT_EQ(values[0], 70);
  EXPECT_EQ(values[1], 42);
  EXPECT_EQ(values[2], 112);
}

TEST(Array, AScaledIntSaturates) {
  cArray<Int, 3> values;
  values.parse(L"2147483647 -2147483647 -1");
  values.scale(2.0f);
  EXPECT_EQ(values[0], INT_MAX);
  EXPECT_EQ(values[1], INT_MIN);
  EXPECT_EQ(values[2], -2);
  values.parse(L"1000000000 1 1");
  values.scale(NAN);
  EXPECT_EQ(values[0], 0);
}

}  // namespace
