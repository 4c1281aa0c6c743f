// Worlds and missions from their files: the world list, selecting, loading
// a mission's money, lives, rewards, places, grid, mask and paths, snapping
// and buildable cells, and the data errors.
#include "game/world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "fake_battle_events.h"
#include "game/world/box.h"
#include "game/world/missionmanager.h"
#include "game/world/path.h"
#include "game_services.h"
#include "log_capture.h"
#include "system/gfxsprite.h"

namespace {

using WorldTest::cFakeBattleEvents;

// Three worlds are listed, but world_2.xml is never written. The cell definition takes the size
// each test chooses.
std::string worldsFile(Int cell_size) {
  return "<worlds game_over_color=\"ff804040\">"
         "<worlds>"
         "<world path=\"game/world_0.xml\"><title string=\"world.vale\"/></world>"
         "<world path=\"game/world_1.xml\"/>"
         "<world path=\"game/world_2.xml\"><title string=\"world.third\"/></world>"
         "</worlds>"
         "<cell rect=\"0 0 32 32\" frames=\"3\" cell_size=\"" +
         std::to_string(cell_size) +
         "\"/>"
         "</worlds>";
}

// The road starts 48 units left of the play area. On the wide map of mission 0 it moves by the
// play offset: (-48, 400) + (128, 16) = (80, 416).
const char* const kPath0 =
    "<path id=\"0\"><p point=\"-48 400\"/><p point=\"300 400\"/><p point=\"600 300\"/><p point=\"950 400\"/></path>";
// The first wave sends two type-0 enemies on path 0. The second sends one type-6 enemy on path 9,
// and type 6 is kind 2 in the fake.
const char* const kWaves =
    "<waves><wave><enemies><e enemy_id=\"0\" count=\"2\" path_id=\"0\" start_time=\"1\" delta_time=\"1\"/></enemies>"
    "</wave><wave><enemies><e enemy_id=\"6\" count=\"1\" path_id=\"9\" start_time=\"1\" delta_time=\"1\"/></enemies>"
    "</wave></waves>";

std::string worldZero() {
  return std::string("<world missions_to_open_next_world=\"-1\">") +
         // 0: a wide background, places, a mask and two paths
         "<mission money_start=\"230\" lives=\"20\" money_finish=\"6 4 2\">"
         "<background mask=\"game/maps/m0.mask\" box_exploding_pos=\"950 360\">"
         "<background rect=\"0 0 1280 800\"/>"
         "<extra_tower_places><place position=\"300 400\"/><place position=\"620 380\"/></extra_tower_places>"
         "<pathes>" +
         kPath0 +
         "<path id=\"9\"><p point=\"-48 180\"/><p point=\"380 150\"/><p point=\"950 400\"/></path>"
         "<path id=\"5\"><p point=\"0 0\"/><p point=\"10 10\"/></path>"
         "</pathes></background>" +
         kWaves +
         "</mission>"
         // 1: no background at all
         "<mission money_start=\"50\" lives=\"5\">" +
         kWaves +
         "</mission>"
         // 2: a design-size background without places, with a mask one byte short
         "<mission money_start=\"10\" lives=\"3\"><background mask=\"game/maps/short.mask\">"
         "<background rect=\"0 0 1024 768\"/><pathes>" +
         kPath0 + "</pathes></background></mission>" + "</world>";
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    // One byte per cell of the 16 x 12 grid, row by row, at index column + 16 * row. 1 leaves a
    // cell open and 0 blocks it.
    std::string mask(192, '\1');
    mask[0] = '\0';              // column 0, row 0
    mask[3 + 2 * 16] = '\0';     // column 3, row 2
    m_services.writeData("game/maps/m0.mask", mask);
    // One byte short of the 192 cells, so mission 2 ignores the whole mask.
    m_services.writeData("game/maps/short.mask", std::string(191, '\0'));
    m_services.writeData("game/world_0.xml", worldZero());
    // World 1 holds a single mission with no title, money or background.
    m_services.writeData("game/world_1.xml", "<world><mission lives=\"1\"/></world>");
  }
  void TearDown() override { g_game_state = nullptr; }

  // The world list is written here rather than in SetUp, so a test can choose the cell size, or
  // replace a world file, before the services start.
  void start(Int cell_size = 64) {
    m_services.writeData("game/worlds.xml", worldsFile(cell_size));
    m_services.start();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  cFakeBattleEvents m_events;
};

TEST_F(World, TheListKeepsAtMostThePlayableWorldsAndItsGameOverColour) {
  start();
  cWorld world(&m_events);
  // world_2.xml was never written, so only two of the three listed worlds count.
  EXPECT_EQ(world.getWorldCount(), 2);
  EXPECT_EQ(world.getCellSize(), 64);
  world.selectWorld(0);
  ASSERT_TRUE(world.loadMission(0));
  // The tint applies the list's game_over_color to the background sprite. Turning it off restores
  // opaque white.
  world.setGameOverTint(true);
  EXPECT_EQ(world.getBackground()->getColor(), 0xFF804040u);
  world.setGameOverTint(false);
  EXPECT_EQ(world.getBackground()->getColor(), 0xFFFFFFFFu);
}

TEST_F(World, SelectingReadsTheWorldFileAndItsTitle) {
  start();
  cWorld world(&m_events);
  Harness::cLogCapture log;
  ASSERT_TRUE(world.selectWorld(0));
  EXPECT_EQ(world.getTitle(), L"world.vale");
  EXPECT_EQ(world.getMissionCount(), 3);
  // -1 is kept as read.
  EXPECT_EQ(world.getMissionsToOpenNextWorld(), -1);
  ASSERT_TRUE(world.selectWorld(1));
  EXPECT_TRUE(log.saw("(WW) World title not set."));
  // World 1 has no title, so a warning is logged and world 0's title stays.
  EXPECT_EQ(world.getTitle(), L"world.vale");
  EXPECT_EQ(world.getMissionCount(), 1);
}

TEST_F(World, AWorldOutsideTheListIsRefusedAndLeavesNoMissions) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  // 2 is the unwritten third world and -1 lies below the list. A refusal leaves no world selected,
  // so the mission count is 0, and a second try is refused the same way.
  for (Int index : {2, -1}) {
    Harness::cLogCapture log;
    EXPECT_FALSE(world.selectWorld(index)) << index;
    EXPECT_TRUE(log.saw("World index " + std::to_string(index) + " not found.")) << index;
    EXPECT_EQ(world.getMissionCount(), 0) << index;
    EXPECT_FALSE(world.selectWorld(index)) << index;
  }
}

TEST_F(World, LoadingAMissionSetsMoneyLivesAndRewards) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  ASSERT_TRUE(world.loadMission(0));
  EXPECT_EQ(m_state->m_money, 230);
  EXPECT_EQ(m_state->m_lives, 20);
  EXPECT_EQ(m_state->getInt("mission_lives_start", 0), 20);
  EXPECT_EQ(world.getLivesAtStart(), 20);
  EXPECT_EQ(world.getMissionReward(0), 6);
  EXPECT_EQ(world.getMissionReward(1), 4);
  EXPECT_EQ(world.getMissionReward(2), 2);
  // Index 3, past the three rewards given, yields 6, the same as index 0.
  EXPECT_EQ(world.getMissionReward(3), 6);
  EXPECT_EQ(world.getWaveCount(), 2);
  // Mission 3 of three and mission -1 are both refused and leave mission 0's money as it was.
  EXPECT_FALSE(world.loadMission(3));
  EXPECT_FALSE(world.loadMission(-1));
  EXPECT_EQ(m_state->m_money, 230);
}

// A damaged start or reward takes the nearer bound, or the default for a
// text that is no number, and names the world file and the key; each number
// is read whole ("1e9" is a billion, not 1, 9 and 1). A mission never starts
// without a life.
TEST_F(World, AMissionsStartMoneyLivesAndRewardsAreHeldToTheirRanges) {
  // Each text serves as money_start, as lives and as all three rewards. The expected ranges are
  // money [0, 1000000], lives [1, 1000] and rewards [0, 1000000]. 2147483647 fits an Int but is
  // above every upper bound.
  const struct {
    const char* text;
    Int money, lives, reward;
    Bool reward_logged;
  } cases[] = {{"2147483648", 1000000, 1000, 1000000, true},
               {"2147483647", 1000000, 1000, 1000000, true},
               {"-2147483649", 0, 1, 0, true},
               {"1e9", 1000000, 1000, 1000000, true},
               {"-1", 0, 1, 0, true},
               {"NaN", 0, 1, 0, true},
               {"lots", 0, 1, 0, true},
               {"0", 0, 1, 0, false}};
  std::string missions;
  for (const auto& c : cases) {
    const std::string text = c.text;
    missions += "<mission money_start=\"" + text + "\" lives=\"" + text + "\" money_finish=\"" + text + " " + text +
                " " + text + "\"/>";
  }
  // One mission per case, in order, then a last mission with no lives attribute.
  m_services.writeData("game/world_0.xml", "<world>" + missions + "<mission money_start=\"7\"/></world>");
  start();
  cWorld world(&m_events);
  ASSERT_TRUE(world.selectWorld(0));
  Int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Harness::cLogCapture log;
    ASSERT_TRUE(world.loadMission(index++));
    EXPECT_EQ(m_state->m_money, c.money);
    EXPECT_EQ(world.getLivesAtStart(), c.lives);
    const std::vector<std::string> lines = log.lines();
    auto logged = [&lines](const std::string& start) {
      return std::any_of(lines.begin(), lines.end(),
                         [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    const std::string text = c.text;
    // Lives are out of range in every case, 0 included, because lives start at 1.
    EXPECT_TRUE(logged("(WW) File 'game/world_0.xml': 'lives' = '" + text + "' is out of range"));
    if (text != "0") {  // no money at the start is a sound start
      EXPECT_TRUE(logged("(WW) File 'game/world_0.xml': 'money_start' = '" + text + "' is out of range"));
    }
    EXPECT_EQ(world.getMissionReward(0), c.reward);
    EXPECT_EQ(world.getMissionReward(2), c.reward);
    // The reward text is quoted whole, all three numbers together, with the range printed as [0,
    // 1e+06]. A reward of 0 is in range and is not logged.
    EXPECT_EQ(logged("(WW) File 'game/world_0.xml': 'money_finish' = '" + text + " " + text + " " + text +
                     "' is out of range [0, 1e+06]."),
              c.reward_logged);
  }
  Harness::cLogCapture log;
  ASSERT_TRUE(world.loadMission(index));
  // A missing lives attribute starts the mission with 1, and the game state gets 1 as well.
  EXPECT_EQ(world.getLivesAtStart(), 1);
  EXPECT_EQ(m_state->m_lives, 1);
  EXPECT_TRUE(log.saw("(WW) File 'game/world_0.xml': 'lives' is missing; the mission starts with 1."));
}

TEST_F(World, AWideBackgroundCentresThePlayAreaAndBlocksItsMargins) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  ASSERT_TRUE(world.loadMission(0));
  EXPECT_EQ(world.getBackgroundWidth(), 1280);
  EXPECT_EQ(world.getPlayWidth(), 1024);
  // A 1280 x 800 background around the 1024 x 768 play area gives the offset ((1280 - 1024) / 2,
  // (800 - 768) / 2) = (128, 16).
  EXPECT_EQ(world.getPlayOffset(), Vector2(128, 16));
  EXPECT_EQ(world.getColumns(), 16);
  EXPECT_EQ(world.getRows(), 12);
  EXPECT_EQ(world.getGridOrigin(), Vector2(128, 16));
  // Places and the box point move by the same offset: (300, 400) becomes (428, 416), and (950,
  // 360) becomes (1078, 376).
  EXPECT_EQ(world.getExtraPlaces().at(0), Vector2(428, 416));
  EXPECT_EQ(world.getBoxExplosionPoint(), Vector2(1078, 376));
  EXPECT_EQ(world.findPath(0)->getBasePoints().at(1), Vector2(80, 416));

  struct Case {
    Vector2 point;
    Bool buildable;
  };
  for (const Case& c : {Case{{100, 300}, false},    // left margin, just outside the grid
                        Case{{1200, 300}, false},   // right margin
                        Case{{130, 20}, false},     // cell (0, 0), blocked by the mask
                        Case{{200, 20}, true},      // cell (1, 0)
                        Case{{128 + 3 * 64 + 5, 16 + 2 * 64 + 5}, false},  // cell (3, 2), masked
                        Case{{-5, 300}, false}, Case{{300, 900}, false},
                        Case{{428, 416}, true}}) {  // an extra place
    // (428, 416) lies in cell ((428 - 128) / 64, (416 - 16) / 64) = (4, 6), which the mask leaves
    // open.
    EXPECT_EQ(world.isBuildable(c.point), c.buildable) << c.point.x << "," << c.point.y;
  }
}

TEST_F(World, PointsSnapToAnExtraPlaceOnlyStrictlyWithinHalfACell) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  world.loadMission(0);
  // The point is 31.9 units from the place, inside half the 64-unit cell, so it moves onto the
  // place.
  Vector2 near(428 + 31.9f, 416);
  world.snapToPlace(near);
  EXPECT_EQ(near, Vector2(428, 416));
  // The point is about 33.5 units from the place, beyond half a cell. It falls to its cell
  // instead: column (460 - 128) / 64 = 5 and row (406 - 16) / 64 = 6, whose centre is (480, 432).
  Vector2 half(428 + 32, 416 - 10);
  world.snapToPlace(half);
  // Not the place: the centre of cell (5, 6).
  EXPECT_EQ(half, Vector2(128 + 5 * 64 + 32, 16 + 6 * 64 + 32));
}

TEST_F(World, PathsAreBuiltInFileOrderAndAnUnknownIdIsLogged) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  Harness::cLogCapture log;
  world.loadMission(0);
  // All three paths are kept, including path 5 with its two points, which gets no samples.
  ASSERT_EQ(world.getPaths().size(), 3u);
  EXPECT_GT(world.findPath(9)->getSampleCount(), 0);
  EXPECT_EQ(world.findPath(5)->getSampleCount(), 0);
  // An unknown id returns null and logs an error.
  EXPECT_EQ(world.findPath(4), nullptr);
  EXPECT_TRUE(log.saw("(EE) Path id 4 not found."));
}

TEST_F(World, AMissionWithoutBackgroundKeepsItsWavesButHasNoPathsOrGrid) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  world.loadMission(0);
  // Loading mission 1 after mission 0 drops the earlier paths, grid and background.
  ASSERT_TRUE(world.loadMission(1));
  EXPECT_EQ(world.getWaveCount(), 2);
  EXPECT_TRUE(world.getPaths().empty());
  EXPECT_EQ(world.getColumns(), 0);
  EXPECT_EQ(world.getBackgroundWidth(), 0);
  // With no grid, no point is buildable.
  EXPECT_FALSE(world.isBuildable(Vector2(400, 300)));
}

TEST_F(World, AMaskOfTheWrongSizeIsIgnoredAndNoPlacesFallBackToTheObsoleteAttribute) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  Harness::cLogCapture log;
  ASSERT_TRUE(world.loadMission(2));
  EXPECT_TRUE(log.saw("(WW) Mask 'game/maps/short.mask' has 191 bytes, not 192; every cell stays buildable."));
  EXPECT_TRUE(log.saw("(WW) Obsolete attribute, see task #10948 for details!"));
  // With no place elements, one place comes from the obsolete attribute, at (0, 0) on this
  // design-size map with no offset.
  ASSERT_EQ(world.getExtraPlaces().size(), 1u);
  EXPECT_EQ(world.getExtraPlaces()[0], Vector2(0, 0));
  // The mask was ignored, so every cell of the grid reads buildable.
  for (Int row = 0; row < world.getRows(); ++row)
    for (Int column = 0; column < world.getColumns(); ++column)
      EXPECT_TRUE(world.isCellBuildable(column, row)) << column << "," << row;
}

TEST_F(World, ACellSizeOfZeroIsLoggedAndLeavesNothingBuildable) {
  Harness::cLogCapture log;
  start(0);
  cWorld world(&m_events);
  // The check runs when the world is constructed and reads the list.
  EXPECT_TRUE(log.saw("(EE) 'game/worlds.xml': cell_size 0 is not above 0; missions get no grid."));
  world.selectWorld(0);
  ASSERT_TRUE(world.loadMission(0));
  EXPECT_EQ(world.getColumns(), 0);
  // Neither an open point nor the extra place is buildable, and snapping leaves both points
  // unmoved.
  for (const Vector2& point : {Vector2(200, 200), Vector2(428, 416)}) {
    EXPECT_FALSE(world.isBuildable(point));
    Vector2 snapped = point;
    world.snapToPlace(snapped);
    EXPECT_EQ(snapped, point);
  }
}

TEST_F(World, WithoutTheWorldListNothingLoads) {
  // The services start without worlds.xml, so nothing is listed. draw and drawPlaces must still
  // run with no mission loaded.
  m_services.start();
  Harness::cLogCapture log;
  cWorld world(&m_events);
  EXPECT_EQ(world.getWorldCount(), 0);
  EXPECT_FALSE(world.selectWorld(0));
  EXPECT_FALSE(world.loadMission(0));
  world.draw();
  world.drawPlaces();
}

TEST_F(World, ALostLifeHitsTheBaseByTheShareLeftAndTheLastOneExplodesIt) {
  start();
  cWorld world(&m_events);
  world.selectWorld(0);
  world.loadMission(0);
  // With 15 of 20 lives left, the base starts fading in and nothing explodes.
  m_state->m_lives = 15;
  world.onLifeLost();
  EXPECT_EQ(world.getMissionManager()->getBox().getBlinkState(), cBox::kFadingIn);
  EXPECT_TRUE(m_events.m_effects.empty());
  m_state->m_lives = 0;
  // At 0 lives the base explodes, asked of the events as the box_exploding effect.
  world.onLifeLost();
  EXPECT_EQ(m_events.m_effects, std::vector<std::string>{"box_exploding"});
}

// "wave_start_aircraft" plays when the wave after the one started holds
// aircraft. The game's sound manager without a list logs each name asked.
TEST_F(World, StartingAWaveAnnouncesAircraftInTheWaveAfterIt) {
  start();
  cGameSoundManager sounds;
  // Set before the world is built. Each logged 'not found' line stands for one sound asked for.
  g_game_sounds = &sounds;
  cWorld world(&m_events);
  world.selectWorld(0);
  world.loadMission(0);
  const auto announcements = [](Harness::cLogCapture& log) {
    Int count = 0;
    for (const std::string& line : log.lines()) count += line == "(WW) Sound name 'wave_start_aircraft' not found.";
    return count;
  };
  {
    Harness::cLogCapture log;
    // Wave 1 follows and holds type 6, kind 2 in the fake, so the aircraft announcement plays
    // once.
    world.startWave(0);
    EXPECT_TRUE(world.hasNextWaveKind(2));
    EXPECT_EQ(world.getCurrentWave(), 0);
    EXPECT_EQ(announcements(log), 1);
  }
  {
    Harness::cLogCapture log;
    // No wave follows the last one, so nothing is announced.
    world.startWave(1);
    EXPECT_FALSE(world.hasNextWaveKind(2));
    EXPECT_EQ(announcements(log), 0);
  }
  // Cleared while the local manager still lives.
  g_game_sounds = nullptr;
}

}  // namespace
