// Numbers put into texts from data: only %d and %% are replaced.
#include "system/textformat.h"

#include <gtest/gtest.h>

namespace {

TEST(formatNumbers, ReplacesOnlyItsTwoSequences) {
  struct Case {
    const wchar_t* pattern;
    std::initializer_list<Int> numbers;
    const wchar_t* text;
  };
  // The cases leave other printf sequences untouched and leave a %d with no number left unchanged.
  // Extra numbers are ignored, a lone trailing % stays, and the smallest Int prints without
  // overflow.
  const Case cases[] = {
      {L"%d of %d stars", {3, 12}, L"3 of 12 stars"},
      {L"100%%", {}, L"100%"},
      {L"%d%%", {-5}, L"-5%"},
      {L"%s %x %n %p %ld %5d", {1}, L"%s %x %n %p %ld %5d"},
      {L"%d and %d", {7}, L"7 and %d"},
      {L"no numbers", {1, 2}, L"no numbers"},
      {L"%", {1}, L"%"},
      {L"%d", {-2147483647 - 1}, L"-2147483648"},
      {L"", {}, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumbers(WString(c.pattern), c.numbers), c.text) << c.pattern;
  EXPECT_EQ(formatNumbers(String("score %d"), {42}), "score 42");
}

TEST(formatNumbers, CutsALongResultWithoutHalfACharacter) {
  // 2000 '%' characters form 1000 "%%" pairs, so the final d never joins a % and stays literal.
  const WString wide = formatNumbers(WString(2000, L'%') + L"d", {1});
  EXPECT_EQ(wide, WString(1000, L'%') + L"d");  // "%%" pairs become single '%'
  EXPECT_EQ(formatNumbers(WString(kMaxFormattedUnits + 10, L'a'), {}).size(), kMaxFormattedUnits);
  WString pairs;
  pairs.push_back(L'a');
  // A leading 'a' shifts every surrogate pair by one unit, so a cut exactly at the limit would
  // keep a lone high surrogate. That unit is dropped instead, leaving the result one short and
  // ending on a low surrogate.
  for (UInt i = 0; i < kMaxFormattedUnits; ++i) {
    pairs.push_back(static_cast<wchar_t>(0xD83D));
    pairs.push_back(static_cast<wchar_t>(0xDE00));
  }
  const WString cut = formatNumbers(pairs, {});
  EXPECT_EQ(cut.size(), kMaxFormattedUnits - 1);
  EXPECT_EQ(cut.back(), static_cast<wchar_t>(0xDE00));
  const String narrow = formatNumbers(String("a") +
                                          [] {
                                            String s;
                                            // Two-byte UTF-8 characters after an 'a' do the same
                                            // in the narrow form: a byte that would start a split
                                            // character is dropped.
                                            for (UInt i = 0; i < kMaxFormattedUnits; ++i) s += "\xC3\xA9";
                                            return s;
                                          }(),
                                      {});
  EXPECT_EQ(narrow.size(), kMaxFormattedUnits - 1);
  // 5000 plain digits plus "%d" still come out at exactly the limit.
  EXPECT_EQ(formatNumbers(String(5000, '7') + "%d", {1}).size(), kMaxFormattedUnits);
}

}  // namespace
