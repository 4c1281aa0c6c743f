/*
 * Builds the numbered profile keys. Each entry's printf format is printed into that entry's own
 * 100-byte buffer, so keys of different entries stay valid side by side, while a second call for
 * the same entry overwrites the first.
 */
#include "common/profilekeys.h"

#include <cstdio>

namespace {

const char* const kFormats[kProfileKeyCount] = {
    "tower_%d_level_%d_max_sublevel",
    "world_%d_mission_%d_state",
    "hero_tower_%d_slot",
    "hero_tower_%d_slot_id",
    "is_tip_%d_shown",
    "world_%d_stars",
    "world_%d_mission_%d_stars",
    "world_%d_score",
    "world_%d_mission_%d_score",
};

char g_keys[kProfileKeyCount][100];

}  // namespace

const char* profileKeyName(int index) {
  if (index < 0 || index >= kProfileKeyCount) return nullptr;
  return kFormats[index];
}

// formatProfileKey(kKeyMissionState, 2, 5) gives "world_2_mission_5_state"; a longer result is cut
// to 99 characters.
const char* formatProfileKey(int index, int a, int b) {
  if (index < 0 || index >= kProfileKeyCount) return nullptr;
  // A format with one number leaves the second argument unused.
  std::snprintf(g_keys[index], sizeof g_keys[index], kFormats[index], a, b);
  return g_keys[index];
}
