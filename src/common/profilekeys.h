#pragma once
// The player-progress keys that carry numbers ("world_%d_mission_%d_state"):
// one printf format per entry, each formatted into a buffer of its own. A
// key stays valid until the same entry is formatted again. The formats are
// this table's own texts, never data.
enum ProfileKey : int {
  kKeyTowerMaxSublevel,  // tower type, node number
  kKeyMissionState,      // world, mission: 0 locked, 1 open, 2..4 won with that grade
  kKeyHeroSlotRecord,    // record number
  kKeyHeroSlotId,        // record number
  kKeyTipShown,          // tip number
  kKeyWorldStars,        // world
  kKeyMissionStars,      // world, mission
  kKeyWorldScore,        // world
  kKeyMissionScore,      // world, mission
  kProfileKeyCount,
};

// The format of an entry; null outside the table.
const char* profileKeyName(int index);
// The key with its numbers; null outside the table. An entry with one
// number ignores b.
const char* formatProfileKey(int index, int a, int b = 0);
