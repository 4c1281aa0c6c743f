// The data set's own worlds, as the level tool made them, read through the
// game's world code from the built pack: every mission of both worlds
// loads its map, mask, paths and waves without a warning.
#include <gtest/gtest.h>

#include <memory>

#include "common/gamestate.h"
#include "fake_battle_events.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_services.h"
#include "log_capture.h"
#include "test_support.h"

namespace {

TEST(DataSetWorlds, EveryMissionLoadsItsMapMaskPathsAndWaves) {
  Harness::cGameServices services;
  services.writeData("default.pack", TestSupport::readFile(TestSupport::binDir() + "/data/default.pack"));
  services.start();
  cGameState state;
  g_game_state = &state;
  WorldTest::cFakeBattleEvents events;
  Harness::cLogCapture log;
  cWorld world(&events);
  ASSERT_EQ(world.getWorldCount(), 2);
  for (Int w = 0; w < 2; ++w) {
    ASSERT_TRUE(world.selectWorld(w));
    ASSERT_EQ(world.getMissionCount(), 12) << w;
    for (Int m = 0; m < 12; ++m) {
      ASSERT_TRUE(world.loadMission(m)) << w << "/" << m;
      EXPECT_EQ(world.getBackgroundWidth(), 1024) << w << "/" << m;
      EXPECT_EQ(world.getBackgroundHeight(), 768) << w << "/" << m;
      EXPECT_EQ(world.getPlayOffset(), Vector2(0, 0));
      EXPECT_EQ(world.getColumns(), 16);
      EXPECT_EQ(world.getRows(), 12);
      Int buildable = 0;
      for (Int row = 0; row < 12; ++row)
        for (Int column = 0; column < 16; ++column) buildable += world.isCellBuildable(column, row);
      // Towers keep off the screen's edges, in rows 4 to 7 and columns 2
      // to 13, and every map leaves 20 cells near its first road.
      EXPECT_GE(buildable, 20) << w << "/" << m;
      EXPECT_LE(buildable, 4 * 12) << w << "/" << m;
      EXPECT_EQ(world.getExtraPlaces().size(), 3u);
      ASSERT_NE(world.findPath(0), nullptr);
      ASSERT_NE(world.findPath(9), nullptr);
      EXPECT_GT(world.findPath(0)->getSampleCount(), 500);
      EXPECT_EQ(world.getWaveCount(), 5 + (12 * w + m) / 4) << w << "/" << m;
      EXPECT_EQ(state.m_lives, 20);
    }
  }
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
  g_game_state = nullptr;
}

}  // namespace
