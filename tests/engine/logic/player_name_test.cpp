// The rules a player's name keeps, shared by New player and by the profile
// store taking in a player from her file.
#include "logic/player_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Joins `times` copies of `part`, giving an empty string when `times` is zero or less; for
// example, 127 copies of a two-byte character make 254 bytes.
std::string repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

}  // namespace

// The rows show that the bound is counted in bytes: 128 two-byte characters (256 bytes) are
// refused, though they are far fewer than 254 characters. A leading space is taken, but a trailing
// one is refused.
TEST(PlayerNameTest, ANameIsPrintableOneLineTextOfTheBasicPlaneThatFitsAndEndsInNoSpace) {
  const struct {
    const char* what;
    std::string name;
    Bool taken;
  } cases[] = {
      {"empty", "", false},
      {"a space", " ", false},
      {"a trailing space", "a ", false},
      {"a leading space", " a", true},
      {"Latin-1", "Zo\xC3\xAB", true},
      {"a tab", "a\tb", false},
      {"a line break", "a\nb", false},
      {"a carriage return", "a\rb", false},
      {"DEL",
       "a\x7F"
       "b",
       false},
      {"a C1 control",
       "a\xC2\x85"
       "b",
       false},
      {"beyond the basic plane", "a\xF0\x9F\x98\x80", false},
      {"254 characters", std::string(254, 'a'), true},
      {"255 characters", std::string(255, 'a'), false},
      {"3,000 characters", std::string(3000, 'a'), false},
      {"254 bytes of two-byte characters", repeat("\xC3\xA9", 127), true},
      {"256 bytes of two-byte characters", repeat("\xC3\xA9", 128), false},
  };
  // EXPECT_EQ, unlike ASSERT, lets every row run, and `what` names the row that fails.
  for (const auto& c : cases) EXPECT_EQ(isPlayerName(c.name), c.taken) << c.what;
}

// Case folding also covers two-byte letters, as É and é show, but an extra trailing space or a
// missing last letter still makes the names differ.
TEST(PlayerNameTest, NamesAreTheSameLetterCaseAside) {
  EXPECT_TRUE(samePlayerName("Anna", "anna"));
  EXPECT_TRUE(samePlayerName("\xC3\x89LISE", "\xC3\xA9lise"));
  EXPECT_FALSE(samePlayerName("anna", "anna "));
  EXPECT_FALSE(samePlayerName("ann", "anna"));
}
