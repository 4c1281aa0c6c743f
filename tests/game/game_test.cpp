// The battlefield screen and its battle loop on test worlds: loading and
// purging, the paused start, the steps with speed-up, the phases after a
// win and after a loss, a mission without waves, and going on to the next
// mission or world.
#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "combat_fixture.h"
#include "common/appmode.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/tutorialmanager.h"
#include "game/combat/enemymanager.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/controls/hud/statistic.h"
#include "game/controls/hud/waveinfoeffect.h"
#include "game/controls/panzoom.h"
#include "game/world/box.h"
#include "game/world/missionmanager.h"
#include "game/world/world.h"
#include "game_services.h"
#include "log_capture.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/gui/animatedtext.h"

namespace {

// Records which tutorial steps the battlefield asks for.
class cFakeTutorial : public iTutorialManager {
 public:
  void update(Float) override {}
  void draw() override {}
  // The game makes its tutorial manager through the factory, so the test cannot reach the
  // instance. The static sets are how it sees which steps were asked for. No step object is ever
  // built, because this returns null.
  cTutorial* createStep(UInt type) override {
    s_created.insert(type);
    return nullptr;
  }
  void removeStep(Int type) override { s_removed.insert(type); }
  Bool isStepDone(Int) const override { return false; }
  void loadDoneMask() override {}
  void saveDoneMask() override {}

  // These statics outlive every test, so SetUp clears them before each one.
  static std::set<UInt> s_created;
  static std::set<Int> s_removed;
};
std::set<UInt> cFakeTutorial::s_created;
std::set<Int> cFakeTutorial::s_removed;

std::unique_ptr<iTutorialManager> makeFakeTutorial() { return std::make_unique<cFakeTutorial>(); }

const char* const kWorlds =
    "<worlds><worlds>"
    "<world path=\"game/world_0.xml\"><title string=\"world.vale\"/></world>"
    "<world path=\"game/world_1.xml\"><title string=\"world.pass\"/></world>"
    "</worlds><cell rect=\"0 0 64 64\" frames=\"3\" cell_size=\"64\"/></worlds>";

const char* const kBackground =
    "<background><background rect=\"0 0 1024 768\"/><pathes><path id=\"0\"><p point=\"-48 400\"/>"
    "<p point=\"500 400\"/><p point=\"950 400\"/></path></pathes></background>";

// Two waves of two entries each; the enemies are refused but their entries
// run down on schedule.
const char* const kTwoWaves =
    "<waves><wave><enemies><e enemy_id=\"0\" count=\"3\" path_id=\"0\" start_time=\"1\" delta_time=\"0.5\"/>"
    "</enemies></wave><wave><enemies><e enemy_id=\"2\" count=\"2\" path_id=\"0\" start_time=\"0.5\" "
    "delta_time=\"1\"/></enemies></wave></waves>";

// Mission 0 has the two waves, 200 money and 20 lives. Mission 1 has no waves at all, which the
// waveless-mission tests rely on. Both missions share the one-path background.
std::string worldZero() {
  return std::string("<world>") + "<mission money_start=\"200\" lives=\"20\" money_finish=\"5 3 2\">" +
         kBackground + kTwoWaves + "</mission>" + "<mission money_start=\"100\" lives=\"10\" money_finish=\"7 4 2\">" +
         kBackground + "</mission></world>";
}

// World 1 holds a single mission with 400 starting money. Because it is the last world, going on
// from it leaves for the mission selection.
std::string worldOne() {
  return std::string("<world><mission money_start=\"400\" lives=\"20\" money_finish=\"9 6 3\">") + kBackground +
         kTwoWaves + "</mission></world>";
}

class Game : public ::testing::Test {
 protected:
  // The data files must be written before m_services.start(), because the services read them at
  // the start. A file added later goes through writeData, which restarts them.
  void SetUp() override {
    cFakeTutorial::s_created.clear();
    cFakeTutorial::s_removed.clear();
    setTutorialManagerFactory(&makeFakeTutorial);
    m_services.writeData("game/worlds.xml", kWorlds);
    m_services.writeData("game/world_0.xml", m_world_zero);
    m_services.writeData("game/world_1.xml", worldOne());
    m_services.writeData("game/game.xml",
                         "<game><zoom zoom_in_factor=\"1.75\" zoom_initial=\"1\"/>"
                         "<overlay rect=\"0 0 512 384\"/></game>");
    m_services.start();
    // Each test gets a new cGameState, published through g_game_state and read by the game.
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
    g_game_sounds = &m_sounds;
    g_screen_width = 1024;
    g_screen_height = 768;
  }

  void TearDown() override {
    // Purge only runs while an instance exists. The first test shows that cGame::instance() is set
    // only between load and purge.
    if (cGame::instance()) m_game.purge();
    // The globals are cleared because they point at this fixture's members, which are destroyed
    // right after TearDown.
    g_game_sounds = nullptr;
    g_game_state = nullptr;
    setTutorialManagerFactory(nullptr);
    gfxRenderer::destroyInstance();
  }

  void load(Int world, Int mission) {
    m_state->m_world = world;
    m_state->m_mission = mission;
    ASSERT_TRUE(m_game.load());
  }

  // Frames of 1/60 s until the phase leaves playing; the frames it took.
  Int playUntilThePhaseChanges(Int limit = 3000) {
    for (Int frame = 1; frame <= limit; ++frame) {
      m_game.update(1.0f / 60.0f);
      if (m_game.getPhase() != kPhasePlaying) return frame;
    }
    return -1;
  }

  Float waveTime() { return m_game.getWorld()->getMissionManager()->getWaveTime(); }

  // A data file written after the start: the services start again on it.
  void writeData(const std::string& name, const std::string& text) {
    m_services.writeData(name, text);
    m_services.restart();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
  }

  // Adds one for each captured line equal to the given one, so repeated log lines are counted
  // rather than seen once.
  static Int count(Harness::cLogCapture& log, const std::string& line) {
    Int n = 0;
    for (const std::string& l : log.lines()) n += l == line;
    return n;
  }

  // "game/world_0.xml", written at the set-up.
  std::string m_world_zero = worldZero();
  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  cGameSoundManager m_sounds;
  // Members are destroyed in reverse order, so m_game goes before m_sounds, m_state and
  // m_services, which it may still use.
  cGame m_game;
};

// The global accessors for the enemies, towers and pan-zoom follow the instance. They return this
// game's managers after load and null again after purge.
TEST_F(Game, TheInstanceIsSetOnlyBetweenLoadAndPurge) {
  EXPECT_EQ(cGame::instance(), nullptr);
  EXPECT_EQ(getEnemyManager(), nullptr);
  load(0, 0);
  EXPECT_EQ(cGame::instance(), &m_game);
  EXPECT_EQ(getEnemyManager(), m_game.getEnemies());
  EXPECT_EQ(getTowersManager(), m_game.getTowers());
  EXPECT_EQ(getBattlePanZoom(), m_game.getPanZoom());
  m_game.purge();
  EXPECT_EQ(cGame::instance(), nullptr);
  EXPECT_EQ(getEnemyManager(), nullptr);
  EXPECT_EQ(m_game.getWorld(), nullptr);
}

TEST_F(Game, LoadingBuildsTheManagersAndStartsTheChosenMissionPaused) {
  load(0, 0);
  for (const void* manager :
       {static_cast<const void*>(m_game.getWorld()), static_cast<const void*>(m_game.getPanZoom()),
        static_cast<const void*>(m_game.getEnemies()), static_cast<const void*>(m_game.getTowers()),
        static_cast<const void*>(m_game.getBullets()), static_cast<const void*>(m_game.getMarkers()),
        static_cast<const void*>(m_game.getTowersBar()), static_cast<const void*>(m_game.getStatistic()),
        static_cast<const void*>(m_game.getNextMission()), static_cast<const void*>(m_game.getGameOver()),
        static_cast<const void*>(m_game.getInGameMenu()), static_cast<const void*>(m_game.getBanners()),
        static_cast<const void*>(m_game.getWaveSnapshot())})
    EXPECT_NE(manager, nullptr);
  EXPECT_EQ(m_game.getPhase(), kPhasePlaying);
  EXPECT_EQ(m_state->m_money, 200);
  EXPECT_EQ(m_state->m_lives, 20);
  // A loaded mission starts paused, with the pause toggle checked, outside management and with the
  // wave banner reading "1".
  EXPECT_TRUE(m_state->m_paused);
  EXPECT_TRUE(m_game.isPauseChecked());
  EXPECT_FALSE(m_state->m_manage_towers);
  EXPECT_EQ(m_game.getWaveEffect()->getText(), "1");
  EXPECT_FLOAT_EQ(m_game.getPanZoom()->getZoom(), 1.0f);
}

// This test has no fixture and no data files, so each manager logs the file it misses. The outer
// loop walks the log lines and the inner loop walks the files. A file is recorded only at its
// first mention, so the list follows the order of first mention.
TEST(GameLoading, TheManagersAreMadeInTheirOrder) {
  // Without data every manager names the file it misses, in the order the
  // managers are made: dissolvings, world, towers manager, enemy manager.
  Harness::cGameServices services;
  services.start();
  cGameState state;
  g_game_state = &state;
  Harness::cLogCapture log;
  {
    cGame game;
    ASSERT_TRUE(game.load());
    game.purge();
  }
  g_game_state = nullptr;
  std::vector<std::string> order;
  for (const std::string& line : log.lines())
    for (const char* file : {"game/dissolvings.xml", "game/worlds.xml", "game/towers.xml", "game/enemies.xml"})
      if (line.find(std::string(file)) != std::string::npos &&
          std::find(order.begin(), order.end(), file) == order.end())
        order.push_back(file);
  EXPECT_EQ(order, (std::vector<std::string>{"game/dissolvings.xml", "game/worlds.xml", "game/towers.xml",
                                             "game/enemies.xml"}));
  // Done by hand here, as the fixture's TearDown would do it.
  gfxRenderer::destroyInstance();
}

// The sets collect across the three loads, because they are cleared only in SetUp. They stay empty
// after world 0 mission 1 and world 1 mission 0, and hold steps 0 and 1 only after world 0 mission
// 0.
TEST_F(Game, OnlyTheFirstMissionOfTheFirstWorldAsksForTheTutorial) {
  load(0, 1);
  EXPECT_TRUE(cFakeTutorial::s_created.empty());
  m_game.purge();
  load(1, 0);
  EXPECT_TRUE(cFakeTutorial::s_created.empty());
  m_game.purge();
  load(0, 0);
  EXPECT_EQ(cFakeTutorial::s_created, (std::set<UInt>{0, 1}));
}

TEST_F(Game, APausedBattleStandsStillUntilUnpaused) {
  load(0, 0);
  // Ten paused frames leave the wave clock at 0. After unpausing, one 0.05 s frame advances it by
  // exactly 0.05, that is two full fixed steps and the remainder.
  for (Int i = 0; i < 10; ++i) m_game.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(waveTime(), 0.0f);
  m_game.setPaused(false);
  EXPECT_FALSE(m_state->m_paused);
  m_game.update(0.05f);
  EXPECT_FLOAT_EQ(waveTime(), 0.05f);
}

TEST_F(Game, SpeedUpRunsSixStepsOfBattleTimePerFrame) {
  load(0, 0);
  m_game.setPaused(false);
  // The toggle must be checked first; the next test shows that setSpeedUp alone leaves speed-up
  // off.
  m_game.setSpeedUpChecked(true);
  m_game.setSpeedUp(true);
  EXPECT_TRUE(m_state->m_speed_up);
  m_game.update(1.0f / 60.0f);
  // One frame of 1/60 s runs six steps of 1/60 s, so the wave clock reaches 6/60 = 0.1 s.
  EXPECT_NEAR(waveTime(), 0.1f, 1e-6f);
  // Pausing clears both the speed-up flag and its toggle.
  m_game.setPaused(true);
  EXPECT_FALSE(m_state->m_speed_up);
  EXPECT_FALSE(m_game.isSpeedUpChecked());
}

TEST_F(Game, SpeedUpStaysOffWhenItsToggleIsNotChecked) {
  load(0, 0);
  m_game.setSpeedUp(true);
  EXPECT_FALSE(m_state->m_speed_up);
}

TEST_F(Game, WavesEndWhenTheirEntriesAreSpentAndTheWinIsGradedIntoTheProfile) {
  load(0, 0);
  m_game.setPaused(false);
  // Wave 1: three enemies from 1 s, 0.5 s apart; done on the step after 2 s.
  const Int frames = playUntilThePhaseChanges();
  // Wave 1's last entry is due at 1 + 2 × 0.5 = 2 s, which is 120 frames of 1/60 s. The phase
  // changes on frame 122.
  EXPECT_EQ(frames, 122);
  EXPECT_EQ(m_game.getPhase(), kPhaseWaveFinished);
  // One more frame after kPhaseWaveFinished starts the next wave. The wave index becomes 1 and the
  // banner reads "2".
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhasePlaying);
  EXPECT_EQ(m_game.getWorld()->getCurrentWave(), 1);
  EXPECT_EQ(m_game.getWaveEffect()->getText(), "2");

  Harness::cLogCapture log;
  EXPECT_GT(playUntilThePhaseChanges(), 0);
  // After the last wave, one more frame moves to management with m_manage_towers set. The win is
  // then graded into the profile: the mission's state and stars, the world's stars, and mission 1
  // opened with state 1.
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhaseManagement);
  EXPECT_TRUE(m_state->m_manage_towers);
  EXPECT_TRUE(log.saw("(WW) Sound name 'mission_completed' not found."));
  EXPECT_EQ(m_state->getInt("world_0_mission_0_state", 0), 4);
  EXPECT_EQ(m_state->getInt("world_0_mission_0_stars", 0), 5);
  EXPECT_EQ(m_state->getInt("world_0_stars", 0), 5);
  EXPECT_EQ(m_state->getInt("world_0_mission_1_state", 0), 1);
  EXPECT_EQ(m_state->m_stars, 5);
  EXPECT_EQ(m_game.getNextMission()->getResult().m_grade, 4);
  EXPECT_EQ(m_game.getNextMission()->getResult().m_score, 200);
}

TEST_F(Game, ClosingTheManagementViewOpensTheNextMissionDialog) {
  load(0, 0);
  m_game.endBattle(kBattleWon);
  EXPECT_EQ(m_game.getPhase(), kPhaseManagement);
  // Clearing the flag is how the management view closes. On the next frame the game shows the
  // next-mission dialog and removes tutorial step 2.
  m_state->m_manage_towers = false;
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhaseNextMission);
  EXPECT_TRUE(m_game.getNextMission()->isVisible());
  EXPECT_EQ(cFakeTutorial::s_removed, std::set<Int>{2});
}

TEST_F(Game, TheMoneyCountEndsWithTheBattleForEitherResult) {
  // The statistics layout is needed for the animated money text, so it is written after the start
  // through writeData.
  writeData("game/statistic.xml",
            "<statistic><money position=\"0 0\" speed=\"0.4\"/><lives position=\"0 40\" speed=\"0.4\"/></statistic>");
  for (const Int result : {kBattleWon, kBattleLost}) {
    load(0, 0);
    m_game.setPaused(false);
    m_game.update(1.0f / 60.0f);
    // The last kill's reward starts its count, then the battle ends.
    m_state->m_money += 37;
    m_game.update(1.0f / 60.0f);
    m_game.endBattle(result);
    const cAnimatedText* money = m_game.getStatistic()->getMoneyText();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getText(), std::to_wstring(m_state->m_money)) << result;
    // Purging at the end of each round lets the next round load again on the same cGame.
    m_game.purge();
  }
}

TEST_F(Game, ALostBattleStopsTheFramesStepsAndPlaysGameOverOnce) {
  load(0, 0);
  m_game.setPaused(false);
  m_game.setSpeedUpChecked(true);
  m_game.setSpeedUp(true);
  // With no lives left, the first update ends the battle. Speed-up is on so that the frame would
  // run six steps; the game-over sound is still logged exactly once.
  m_state->m_lives = 0;
  Harness::cLogCapture log;
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhaseLost);
  EXPECT_EQ(count(log, "(WW) Sound name 'game_over' not found."), 1);
  EXPECT_FALSE(m_state->m_speed_up);
  EXPECT_EQ(m_game.getWorld()->getBackground()->getColor(), 0xFFFFFFFFu);
  m_game.update(1.0f / 60.0f);
  // The frame after kPhaseLost moves to kPhaseGameOver and shows the dialog. The mission's profile
  // state stays unset (the default -1 is returned), so a loss records nothing.
  EXPECT_EQ(m_game.getPhase(), kPhaseGameOver);
  EXPECT_TRUE(m_game.getGameOver()->isVisible());
  EXPECT_EQ(m_state->getInt("world_0_mission_0_state", -1), -1);
}

class GameWithEffects : public Game {
 protected:
  void SetUp() override {
    // The particle files are written before Game::SetUp, which starts the services on them. The
    // effects are: "box_exploding" plays once, "exhaust" loops with -1, and "sparks" loops with a
    // count beyond the range.
    m_services.writeData("particles/particles.xml",
                         "<effects><particles max_particles=\"100\">"
                         "<effect name=\"box_exploding\" filename=\"particles/boom.pyro\"/>"
                         "<effect name=\"exhaust\" filename=\"particles/boom.pyro\" loop=\"-1\"/>"
                         "<effect name=\"sparks\" filename=\"particles/boom.pyro\" loop=\"2147483647\"/>"
                         "</particles></effects>");
    m_services.writeData("particles/boom.pyro", CombatTest::effectFile(1.0f));
    Game::SetUp();
    // The effects manager is made after the services start, and it is published through
    // g_exploding_manager.
    m_effects = std::make_unique<cExplodingManager>();
    g_exploding_manager = m_effects.get();
  }
  void TearDown() override {
    // The game is purged first, while the effects manager still exists. Only then is the global
    // cleared and the manager freed.
    Game::TearDown();
    g_exploding_manager = nullptr;
    m_effects.reset();
  }

  // Frames of 1/60 s until the battle leaves play, at most 600.
  Int framesWhilePlaying() {
    Int frames = 0;
    while (m_game.getPhase() == kPhasePlaying && frames < 600) {
      m_game.update(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<cExplodingManager> m_effects;
};

TEST_F(GameWithEffects, TheLastLifeWaitsForTheBasesExplosionBeforeTheGameOver) {
  load(0, 0);
  m_game.setPaused(false);
  m_state->m_lives = 0;
  // Losing the last life spawns the base's explosion, which is the one spawned effect. Half a
  // second later the battle is still playing.
  m_game.getWorld()->onLifeLost();
  ASSERT_EQ(m_effects->getSpawnedCount(), 1u);
  m_game.update(0.5f);
  EXPECT_EQ(m_game.getPhase(), kPhasePlaying);
  const Int frames = framesWhilePlaying();
  EXPECT_EQ(m_game.getPhase(), kPhaseLost);
  // The phase turns to lost only once the explosion has played out. By then no spawned effect is
  // left, and it took more than ten frames.
  EXPECT_EQ(m_effects->getSpawnedCount(), 0u);
  EXPECT_GT(frames, 10);
}

// An endless effect (a unit's exhaust) never ends by itself: waiting for it
// would hold the lost battle forever.
TEST_F(GameWithEffects, TheGameOverWaitsForTheExplosionButNotForAnEndlessEffect) {
  load(0, 0);
  m_game.setPaused(false);
  const Vector2 at(100, 100);
  m_effects->spawnEffect("exhaust", &at);
  m_state->m_lives = 0;
  m_game.getWorld()->onLifeLost();
  // Two effects are counted: the endless exhaust and the base's explosion. The battle still
  // reaches lost within the 600-frame cap while the exhaust keeps running.
  ASSERT_EQ(m_effects->getSpawnedCount(), 2u);
  m_game.update(0.5f);
  EXPECT_EQ(m_game.getPhase(), kPhasePlaying);
  const Int frames = framesWhilePlaying();
  EXPECT_EQ(m_game.getPhase(), kPhaseLost);
  EXPECT_GT(frames, 10);
}

TEST_F(GameWithEffects, AWaveEndsOnlyOnceNoSpawnedEffectPlays) {
  load(0, 1);  // no waves: the wave is done at once
  // Mission 1 has no waves and its wave is done at load. startWave(0) puts the battle back in
  // play, so the wave's end waits only on the spawned effect.
  m_game.startWave(0);
  const Vector2 at(100, 100);
  m_effects->spawnEffect("box_exploding", &at);
  m_game.setPaused(false);
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhasePlaying);
  const Int frames = framesWhilePlaying();
  EXPECT_EQ(m_game.getPhase(), kPhaseWaveFinished);
  EXPECT_GT(frames, 10);
}

// An effect listed with runs beyond their range plays once: the wave still
// ends within seconds of game time.
TEST_F(GameWithEffects, AnEffectOfCountlessRunsStillLetsTheWaveEnd) {
  load(0, 1);
  m_game.startWave(0);
  const Vector2 at(100, 100);
  // "sparks" is listed with a loop count beyond the range, yet the wave still finishes before the
  // 600-frame cap.
  m_effects->spawnEffect("sparks", &at);
  m_game.setPaused(false);
  const Int frames = framesWhilePlaying();
  EXPECT_EQ(m_game.getPhase(), kPhaseWaveFinished);
  EXPECT_GT(frames, 10);
}

TEST_F(Game, AMissionWithoutWavesIsLoggedAndWonAtOnceWithAllLives) {
  Harness::cLogCapture log;
  load(0, 1);
  // World 0's mission 1 is its last mission, so winning it opens world 1. unlocked_worlds becomes
  // 2 and world 1's mission 0 gets state 1.
  EXPECT_TRUE(log.saw("(EE) File 'game/world_0.xml': mission 1 of world 0 has no waves; it counts as won."));
  EXPECT_EQ(m_game.getPhase(), kPhaseWaveFinished);
  m_game.update(1.0f / 60.0f);
  EXPECT_EQ(m_game.getPhase(), kPhaseManagement);
  EXPECT_EQ(m_state->getInt("world_0_mission_1_state", 0), 4);
  EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), 2);
  EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 1);
}

// The first mission's base flashes twice per hit, a quarter second each
// way: the flash lasts a second.
class GameWithABase : public Game {
 protected:
  GameWithABase() {
    // The first "<background>" tag (12 characters) belongs to mission 0, so only that mission gets
    // the base. With count 2 and a timeout of 0.25, one flash lasts 4 × 0.25 = 1 s.
    m_world_zero.replace(m_world_zero.find("<background>"), 12, "<background><base count=\"2\" timeout=\"0.25\"/>");
  }
  Int flash() { return m_game.getWorld()->getMissionManager()->getBox().getBlinkState(); }
};

// The battle stands still after the hit, yet the flash plays out and the
// base does not stay lit as if under attack.
TEST_F(GameWithABase, AHitsFlashEndsWhileTheBattleStandsStill) {
  // Two ways to stand still, each run on a fresh load: pausing, and ending the battle into
  // management.
  const std::pair<const char*, void (*)(cGame&)> stops[] = {
      {"paused", [](cGame& game) { game.setPaused(true); }},
      {"management", [](cGame& game) { game.endBattle(kBattleWon); }},
  };
  for (const auto& [name, stop] : stops) {
    load(0, 0);
    m_game.setPaused(false);
    m_game.update(1.0f / 60.0f);
    m_state->m_lives -= 1;
    m_game.getWorld()->onLifeLost();
    m_game.update(1.0f / 60.0f);
    ASSERT_NE(flash(), cBox::kIdle) << name;
    stop(m_game);
    // 90 frames are 1.5 s, longer than the 1 s flash, so the base must be idle again by the end.
    for (Int frame = 0; frame < 90; ++frame) m_game.update(1.0f / 60.0f);
    EXPECT_EQ(flash(), cBox::kIdle) << name;
    m_game.purge();
  }
}

// A world's missions_to_open_next_world opens the next world as soon as a
// mission from that index on starts, before it is won.
class GameOpeningTheNextWorld : public Game {
 protected:
  // This swaps the leading "<world>" tag (7 characters) for one that carries the attribute. With a
  // threshold of 0, mission 0 already counts.
  GameOpeningTheNextWorld() { m_world_zero.replace(0, 7, "<world missions_to_open_next_world=\"0\">"); }
};

TEST_F(GameOpeningTheNextWorld, StartingAMissionFromTheThresholdOnUnlocksTheNextWorld) {
  load(0, 0);
  EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), 2);
}

TEST_F(Game, WithoutAThresholdStartingAMissionUnlocksNothing) {
  const Int before = m_state->getInt("unlocked_worlds", 0);
  load(0, 0);
  EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), before);
  // Requiring fewer than 2 beforehand keeps this check from passing trivially.
  EXPECT_LT(before, 2);
}

TEST_F(Game, GoingOnStartsTheNextMissionThroughTheShop) {
  load(0, 0);
  // Mission 1 of world 0 follows, through the shop, with its own starting money of 100.
  m_game.goToNextMission();
  EXPECT_EQ(m_game.getScreenResult(), kBattleShopBeforeNext);
  EXPECT_EQ(m_state->m_mission, 1);
  EXPECT_EQ(m_state->m_money, 100);
}

TEST_F(Game, GoingOnAfterAWorldsLastMissionStartsTheNextWorldHere) {
  load(0, 1);
  // From world 0's last mission the game goes straight to world 1 mission 0. The screen result is
  // 0, the money is world 1's 400, and world 1 is opened.
  m_game.goToNextMission();
  EXPECT_EQ(m_game.getScreenResult(), 0);
  EXPECT_EQ(m_state->m_world, 1);
  EXPECT_EQ(m_state->m_mission, 0);
  EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 1);
  EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), 2);
  EXPECT_EQ(m_state->m_money, 400);
}

TEST_F(Game, GoingOnAfterTheLastWorldLeavesForTheMissionSelection) {
  load(1, 0);
  m_game.goToNextMission();
  EXPECT_EQ(m_game.getScreenResult(), kBattleMissionSelection);
}

TEST_F(Game, LosingTheFocusPausesTheBattleButNotTheManagement) {
  load(0, 0);
  m_game.setPaused(false);
  m_game.onAppPause();
  EXPECT_TRUE(m_state->m_paused);
  m_game.setPaused(false);
  // In management the focus loss leaves the battle unpaused.
  m_state->m_manage_towers = true;
  m_game.onAppPause();
  EXPECT_FALSE(m_state->m_paused);
}

TEST_F(Game, RestartingStartsTheSameMissionAnewAndPaused) {
  load(0, 0);
  m_game.setPaused(false);
  // 30 frames are half a second of play. After the restart the money is back to 200, the wave
  // clock is 0 and the battle is paused.
  for (Int i = 0; i < 30; ++i) m_game.update(1.0f / 60.0f);
  m_state->m_money = 3;
  m_game.restartMission();
  EXPECT_EQ(m_state->m_money, 200);
  EXPECT_FLOAT_EQ(waveTime(), 0.0f);
  EXPECT_TRUE(m_state->m_paused);
}

TEST_F(Game, AQuestionRunsAloneUntilAnsweredAndBlocksThePointer) {
  // The confirmation layout gets a left button, so the question actually opens.
  writeData("game/confirmation_restart.xml",
                       "<c><btnleft><button><out rect=\"0 0 10 10\"/></button></btnleft></c>");
  load(0, 0);
  m_game.setPaused(false);
  m_game.showRestartConfirmation();
  ASSERT_NE(m_game.getConfirmation(), nullptr);
  EXPECT_TRUE(m_game.isInputBlocked());
  // While the question is open, update returns 0 and the battle does not advance, even though it
  // is unpaused.
  for (Int i = 0; i < 30; ++i) EXPECT_EQ(m_game.update(1.0f / 60.0f), 0);
  EXPECT_FLOAT_EQ(waveTime(), 0.0f);
  m_game.showRestartConfirmation();  // a new question replaces the open one
  EXPECT_NE(m_game.getConfirmation(), nullptr);
}

TEST_F(Game, AQuestionWithoutButtonsIsTakenAsAnsweredYes) {
  load(0, 0);
  m_game.setPaused(false);
  for (Int i = 0; i < 30; ++i) m_game.update(1.0f / 60.0f);
  Harness::cLogCapture log;
  // There is no layout file here, so the question has no button and is answered yes at once. The
  // restart happens and leaves the battle paused with the clock at 0. The exit question after it
  // likewise leaves at once for the main menu.
  m_game.showRestartConfirmation();
  EXPECT_TRUE(log.saw("(EE) 'game/confirmation_restart.xml' has no left button; the question is taken as answered yes."));
  EXPECT_EQ(m_game.getConfirmation(), nullptr);
  EXPECT_FLOAT_EQ(waveTime(), 0.0f);
  EXPECT_TRUE(m_state->m_paused);
  m_game.showExitConfirmation();
  EXPECT_EQ(m_game.getScreenResult(), kBattleMainMenu);
}

TEST_F(Game, AfterTheLastMissionOfTheLastWorldTheNoticeLeadsToTheMissionSelection) {
  writeData("game/all_missions_completed.xml",
                       "<c><btnleft><button><out rect=\"0 0 10 10\"/></button></btnleft></c>");
  load(1, 0);
  // World 1's only mission is the last mission of the last world, so continuing shows the all-done
  // notice. It blocks the pointer and makes update return 0.
  m_game.continueAfterWin();
  ASSERT_NE(m_game.getAllMissionsDialog(), nullptr);
  EXPECT_TRUE(m_game.isInputBlocked());
  EXPECT_EQ(m_game.update(1.0f / 60.0f), 0);
}

TEST_F(Game, WithoutItsLayoutTheAllDoneNoticeGoesStraightToTheMissionSelection) {
  load(1, 0);
  m_game.continueAfterWin();
  EXPECT_EQ(m_game.getAllMissionsDialog(), nullptr);
  EXPECT_EQ(m_game.getScreenResult(), kBattleMissionSelection);
}

TEST_F(Game, DrawingCopesWithAScreenSizeChange) {
  load(0, 0);
  g_screen_width = 1366;
  // The flag is reset after the draw so that no later draw sees it. The zoom follows the new width
  // over the 1024 of set-up: 1366 / 1024 ≈ 1.334.
  g_screen_size_changed = true;
  m_game.draw();
  g_screen_size_changed = false;
  EXPECT_FLOAT_EQ(m_game.getPanZoom()->getZoom(), 1366.0f / 1024.0f);
}

TEST_F(Game, WithoutTheLayoutTheZoomsAreOne) {
  // An empty game.xml leaves no zoom_in_factor, so the maximum zoom is 1 instead of 1.75. Drawing
  // must still work without the layout.
  writeData("game/game.xml", "");
  load(0, 0);
  EXPECT_FLOAT_EQ(m_game.getPanZoom()->getMaximumZoom(), 1.0f);
  m_game.draw();
}

}  // namespace
