/*
 * Checks HeroSlotRecord's one-line text form: five space-separated fields, the second a float and
 * the last a string of digits. Records round-trip through fromText, damaged text keeps the
 * defaults for fields it lacks, and getDigit reads the last field's characters.
 */
#include "common/heroslotrecord.h"

#include <gtest/gtest.h>

namespace {

TEST(HeroSlotRecord, TextFormRoundTrips) {
  const HeroSlotRecord record{2, 0.5f, 3, 1, "102"};
  EXPECT_EQ(record.toText(), "2 0.5 3 1 102");
  EXPECT_EQ(HeroSlotRecord::fromText(record.toText()), record);
  // The default record ends with an empty string, hence the trailing space.
  EXPECT_EQ(HeroSlotRecord().toText(), "-1 0 0 0 ");
  EXPECT_EQ(HeroSlotRecord::fromText("-1 0 0 0 "), HeroSlotRecord());
}

TEST(HeroSlotRecord, ExperienceIsWrittenWithSixSignificantDigits) {
  EXPECT_EQ((HeroSlotRecord{1, 1234.5678f, 0, 0, "0"}).toText(), "1 1234.57 0 0 0");
}

TEST(HeroSlotRecord, DamagedTextKeepsTheDefaultsOfWhatItLacks) {
  struct Case {
    const char* text;
    HeroSlotRecord expected;
  };
  const Case cases[] = {
      {"", HeroSlotRecord{}},
      {"garbage", HeroSlotRecord{}},
      {"3", HeroSlotRecord{3, 0.0f, 0, 0, ""}},
      {"3 x 1", HeroSlotRecord{3, 0.0f, 0, 0, ""}},
      {"3,0.25,2,1,01", HeroSlotRecord{3, 0.25f, 2, 1, "01"}},
      {"3 0.25 2 1", HeroSlotRecord{3, 0.25f, 2, 1, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(HeroSlotRecord::fromText(c.text), c.expected) << c.text;
}

TEST(HeroSlotRecord, DigitsOfThePathReadAsNumbersAndMinusOneOutsideIt) {
  const HeroSlotRecord record{0, 0.0f, 0, 0, "10x"};
  EXPECT_EQ(record.getDigit(0), 1);
  EXPECT_EQ(record.getDigit(1), 0);
  // A non-digit character gives -1, the same as a position past the end.
  EXPECT_EQ(record.getDigit(2), -1);
  EXPECT_EQ(record.getDigit(3), -1);
}

}  // namespace
