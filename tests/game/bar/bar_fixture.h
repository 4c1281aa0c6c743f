#pragma once
// The combat fixture's mission (tower type 0: a root at 100 with children
// "left" and "right"; type 1: "twin" at 50; hero price 1.5 x the root's)
// with the towers UI on top: the towers bar and tower panel layouts without
// pictures (sizes from the rects), a perk per node, the pointer fed with
// synthetic events and a 1024 x 768 virtual screen. Each frame refreshes
// the application's pointer map as the application does.
#include <memory>
#include <string>

#include "combat_fixture.h"
#include "common/perks.h"
#include "test_pointer.h"

namespace BarTest {

// The bar's layout: buttons 76 x 76 centred at x 412 and 512 (types 0 and
// 1, anchor 0) and y 50; tips "tip_a", "tip_b"; the tip's delta 0 40,
// width 200, hide_length 5; hide_delta 120; hero slots from 700 50 every
// 84, slots_total 3, slots_in_use 1, the offer's price 50; the buy dialog's
// texts "Buy for %d of %d %s" and "Need %d%%". The hierarchy: type 0 costs
// 100 100 100 (repair coefficient 0.5, hero price 150), its children "left"
// (100 50 75, range 150 at sublevel 0) and "right" (10 10 10); type 1 costs
// 50. Perks perk_root, perk_left and perk_right have game icons 10, 11 and
// 12 wide.
extern const char* const kTowersBar;

class cBarFixture : public CombatTest::cCombatFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The combat fixture's start, then the towers manager's panel, the perks
  // and the pointer.
  void startUi();

  // One frame of the application's pointer services.
  void frame();
  void press(const Vector2& at);
  void move(const Vector2& to);
  void release();
  // Unlocks a node of type 0 for the shop (0 root, 1 left, 2 right).
  void unlock(Int node, Int max_sublevel);

  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
  std::unique_ptr<cPerks> m_perks;
};

}  // namespace BarTest
