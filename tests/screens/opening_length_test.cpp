// The shipped opening, untouched: the splash's pictures pass in a few
// seconds, as a casual game's opening should, and the main menu follows.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "game_harness.h"

namespace {

TEST(OpeningLength, TheSplashEndsWithinSixSecondsUntouched) {
  Harness::cGameHarness game;
  game.setFps(60.0f);
  constexpr int kSixSeconds = 6 * 60;
  EXPECT_TRUE(game.waitFor([] { return getAppMode() == kModeMainMenu; }, kSixSeconds))
      << "the splash still runs after six seconds";
}

}  // namespace
