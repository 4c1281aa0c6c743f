/*
 * Checks that formatProfileKey fills a table entry's printf-style pattern (profileKeyName gives
 * the raw pattern, such as "world_%d_mission_%d_state") with up to two ints. Each entry returns a
 * pointer into a buffer of its own, which the next call for that same entry overwrites. An index
 * outside the table gives null from both functions.
 */
#include "common/profilekeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProfileKeys, KeysCarryTheirNumbers) {
  struct Case {
    int index;
    int a;
    int b;
    const char* key;
  };
  const Case cases[] = {
      {kKeyTowerMaxSublevel, 2, 5, "tower_2_level_5_max_sublevel"},
      {kKeyMissionState, 1, 7, "world_1_mission_7_state"},
      {kKeyHeroSlotRecord, 3, 0, "hero_tower_3_slot"},
      {kKeyHeroSlotId, 3, 0, "hero_tower_3_slot_id"},
      {kKeyTipShown, 4, 0, "is_tip_4_shown"},
      {kKeyWorldStars, 0, 0, "world_0_stars"},
      {kKeyMissionStars, 0, 9, "world_0_mission_9_stars"},
      {kKeyWorldScore, -1, 0, "world_-1_score"},
      {kKeyMissionScore, 2147483647, -2147483647 - 1, "world_2147483647_mission_-2147483648_score"},
  };
  // Keys with one number still pass a second argument (0 here), which their pattern does not
  // print.
  for (const Case& c : cases) EXPECT_STREQ(formatProfileKey(c.index, c.a, c.b), c.key) << c.index;
}

TEST(ProfileKeys, EachEntryKeepsItsLastKeyUntilFormattedAgain) {
  const char* stars = formatProfileKey(kKeyWorldStars, 1);
  const char* score = formatProfileKey(kKeyWorldScore, 2);
  EXPECT_STREQ(stars, "world_1_stars");
  EXPECT_STREQ(score, "world_2_score");
  // The result is dropped on purpose: the call rewrites the buffer that `stars` already points
  // into, while `score`, from another entry, is left as it was.
  formatProfileKey(kKeyWorldStars, 3);
  EXPECT_STREQ(stars, "world_3_stars");
}

TEST(ProfileKeys, IndicesOutsideTheTableGiveNull) {
  for (int index : {-1, static_cast<int>(kProfileKeyCount), 1000}) {
    EXPECT_EQ(profileKeyName(index), nullptr);
    EXPECT_EQ(formatProfileKey(index, 1, 2), nullptr);
  }
  EXPECT_STREQ(profileKeyName(kKeyMissionState), "world_%d_mission_%d_state");
}

}  // namespace
