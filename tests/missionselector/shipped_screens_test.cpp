// The data set's files of the selection screen, the shop and its dialogs,
// and the achievements, read whole by their classes without a complaint.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gui/pricebutton.h"
#include "game_harness.h"
#include "log_capture.h"
#include "mainmenu/achievements.h"
#include "shop/freestars.h"
#include "shop/page_tower.h"
#include "shop/page_tower_sub.h"
#include "shop/shop.h"
#include "shop/towerlevelbutton.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"

namespace {

// Each fault the capture collected becomes its own non-fatal failure, so every bad line is
// reported and the test goes on.
void expectCleanLog(Harness::cLogCapture& log) {
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
}

TEST(ShippedScreens, TheShopHasItsFourTowerTypesWithEveryNodeOfTheirTrees) {
  Harness::cGameHarness game;
  // Frames run before the mode switch so the splash is left properly; the capture starts after it,
  // so only the shop's own loading, drawing and purging are checked.
  game.frames(3);
  // Leaving the splash makes the towers hierarchy and the perks.
  switchMode(kModeSelection, true);
  game.frames(2);
  Harness::cLogCapture log;
  cShop shop;
  shop.precache();
  // load() is polled until it reports done, with no frames run between calls.
  while (!shop.load()) {
  }
  ASSERT_EQ(shop.page()->getTabCount(), 4u);
  for (UInt t = 0; t < 4; ++t) {
    // Every one of the four tabs must have three levels and a picture for each of its three
    // buttons.
    EXPECT_EQ(shop.page()->getTab(t)->getLevelCount(), 3) << t;
    for (Int n = 0; n < 3; ++n) EXPECT_NE(shop.page()->getTab(t)->getButton(n)->getOutSprite(), nullptr) << t << n;
  }
  EXPECT_NE(shop.page()->buyButton()->getOutSprite(), nullptr);
  shop.draw();
  shop.purge();
  expectCleanLog(log);
}

TEST(ShippedScreens, TheFreeStarsOfferTheRatingAndTheAchievementsListEveryMessage) {
  Harness::cGameHarness game;
  game.frames(3);
  // The capture starts after the frames, so only the free stars and the achievements are checked.
  Harness::cLogCapture log;
  cFreeStars stars;
  EXPECT_EQ(stars.getActionCount(), 1u);
  EXPECT_NE(stars.payingButton(cFreeStars::kFirstRow), nullptr);
  auto* close = dynamic_cast<guiButton*>(stars.findWidget(1));
  ASSERT_NE(close, nullptr);
  EXPECT_NE(close->getOutSprite(), nullptr);
  cAchievements achievements;
  // The list holds 14 items.
  EXPECT_EQ(achievements.list()->getItemCount(), 14u);
  achievements.setVisible(true);
  achievements.draw();
  expectCleanLog(log);
}

}  // namespace
