// Waves against their clock: the spawn schedule, the entry markers, the boss
// notice, the difficulty's factors and the data errors of an entry.
#include "game/world/wave.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "fake_battle_events.h"
#include "game_services.h"
#include "log_capture.h"
#include "xml/xml.h"

namespace {

using WorldTest::cFakeBattleEvents;

// Difficulty 0 (easy) adds nothing. Difficulty 1 (hard) adds these shares to an entry's factors,
// for example 1.2 + 0.5 = 1.7 for health and 1 - 0.15 = 0.85 for attack speed.
const char* const kComplexity =
    "<complexity><easy/><hard factor_health=\"0.5\" factor_hit_power=\"0.25\" factor_speed_attack=\"-0.15\" "
    "factor_speed_move=\"0.1\"/></complexity>";

// Each test gets fresh services holding the complexity file and a fresh game state as
// g_game_state. A wave reads the difficulty while it parses, so the state must exist before parse
// is called.
class Wave : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is written before start(), the order every fixture here keeps.
    m_services.writeData("game/complexity.xml", kComplexity);
    m_services.start();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
  }
  // Clears the global before the fixture's state is destroyed, so no later test reaches it.
  void TearDown() override { g_game_state = nullptr; }

  // Returns a wave ready to update: parsed under the file name that log messages quote, then reset
  // against the recording events.
  cWave parse(const std::string& entries) {
    const std::string text = "<wave><enemies>" + entries + "</enemies></wave>";
    Engine::cXML element(text.data(), static_cast<UInt>(text.size()));
    cWave wave;
    wave.parse(element, "game/w.xml");
    wave.reset(&m_events);
    return wave;
  }

  // Runs the wave in 1/60 s steps up to `until`, noting the wave time of
  // every spawn.
  std::vector<Float> run(cWave& wave, Float until) {
    std::vector<Float> times;
    // Steps from 0 up to `until` inclusive. For 6 s that is 361 calls, at t = 0, 1/60, ... 6, each
    // passing the absolute wave time.
    for (Int step = 0; step <= static_cast<Int>(until * 60.0f); ++step) {
      const Float t = static_cast<Float>(step) / 60.0f;
      const std::size_t before = m_events.m_spawns.size();
      wave.update(t, &m_events);
      // Only growth is noted, so a step that spawns two enemies records a single time.
      if (m_events.m_spawns.size() > before) times.push_back(t);
    }
    return times;
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  cFakeBattleEvents m_events;
};

TEST_F(Wave, AnEntrySpawnsAtItsStartThenEveryIntervalWithItsMarkerLitFromFiveSecondsBefore) {
  cWave wave = parse("<e enemy_id=\"3\" count=\"3\" path_id=\"1\" start_time=\"2\" delta_time=\"1.5\"/>");
  EXPECT_FALSE(wave.update(0.0f, &m_events));
  EXPECT_TRUE(m_events.marker(1));  // 0 + 5 >= 2: lit at once
  EXPECT_TRUE(m_events.m_spawns.empty());

  // Spawns come at 2, 3.5 and 5 s, the third spending the count of 3. Each lands within one 1/60 s
  // step of its due time.
  const std::vector<Float> times = run(wave, 6.0f);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 2.0f, 1.0f / 60.0f);
  EXPECT_NEAR(times[1], 3.5f, 1.0f / 60.0f);
  EXPECT_NEAR(times[2], 5.0f, 1.0f / 60.0f);
  // Once the only entry on path 1 is spent, its marker goes out.
  EXPECT_FALSE(m_events.marker(1));
  EXPECT_EQ(m_events.m_spawns[0].type, 3u);
  EXPECT_EQ(m_events.m_spawns[0].path_id, 1u);
  // With no color attribute the colour is opaque white.
  EXPECT_EQ(m_events.m_spawns[0].colour, 0xFFFFFFFFu);
}

TEST_F(Wave, OneUpdateSpawnsAtMostOneEnemyPerEntryAndIsDoneTheCallAfterTheLast) {
  cWave wave = parse("<e enemy_id=\"0\" count=\"2\" path_id=\"0\" start_time=\"0\" delta_time=\"0.1\"/>");
  // A wave time of 10 is past both due times (0 and 0.1), yet each call spawns only one enemy. The
  // backlog drains one per update.
  EXPECT_FALSE(wave.update(10.0f, &m_events));
  EXPECT_EQ(m_events.m_spawns.size(), 1u);
  EXPECT_FALSE(wave.update(10.0f, &m_events));
  EXPECT_EQ(m_events.m_spawns.size(), 2u);
  // The count is spent, so the third call reports done although the time has not moved.
  EXPECT_TRUE(wave.update(10.0f, &m_events));
}

TEST_F(Wave, TwoEntriesOnOnePathKeepTheMarkerUntilTheLaterIsSpent) {
  cWave wave = parse(
      "<e enemy_id=\"0\" count=\"1\" path_id=\"0\" start_time=\"1\" delta_time=\"1\"/>"
      "<e enemy_id=\"2\" count=\"2\" path_id=\"0\" start_time=\"1\" delta_time=\"4\"/>");
  wave.update(1.0f, &m_events);  // entry 0 is spent and turns it off, entry 1 lights it again
  EXPECT_TRUE(m_events.marker(0));
  wave.update(1.5f, &m_events);
  // At 1.5 s entry 1's second enemy is due at 5 s, within the five-second lead, so path 0 stays
  // lit.
  EXPECT_TRUE(m_events.marker(0));
  wave.update(5.0f, &m_events);
  // At 5 s entry 1's last enemy spawns, and no entry is left to light path 0.
  EXPECT_FALSE(m_events.marker(0));
}

TEST_F(Wave, ABossEntryAnnouncesItsFirstEnemyOnly) {
  cGameSoundManager sounds;
  // The game's sound manager has no sound list here, so each notice it is asked to play shows as
  // one logged 'not found' line, which the test counts.
  g_game_sounds = &sounds;
  cWave wave = parse(
      "<e enemy_id=\"4\" count=\"2\" path_id=\"0\" start_time=\"0\" delta_time=\"1\" boss=\"1\" color=\"ffffc0c0\"/>");
  // Captures the updates only, not the parse.
  Harness::cLogCapture log;
  wave.update(0.0f, &m_events);
  wave.update(1.0f, &m_events);
  // Cleared while the local manager still lives.
  g_game_sounds = nullptr;
  Int notices = 0;
  for (const std::string& line : log.lines())
    if (line == "(WW) Sound name 'wave_boss_notification' not found.") ++notices;
  EXPECT_EQ(notices, 1);
  // The color attribute is read as hexadecimal text: ffffc0c0 gives 0xFFFFC0C0.
  EXPECT_EQ(m_events.m_spawns.at(0).colour, 0xFFFFC0C0u);
  // Both enemies spawn, but only the first triggers the notice.
  EXPECT_EQ(m_events.m_spawns.size(), 2u);
}

TEST_F(Wave, TheDifficultyInForceAtReadingIsAddedToTheEntrysFactors) {
  struct Case {
    Int difficulty;
    Float health, hit, attack, move, perk;
  };
  // Easy: the entry's 1.2 health and 0.5 perk stand, and the other factors stay 1. Hard: health
  // 1.2 + 0.5 = 1.7, hit power 1 + 0.25 = 1.25, attack speed 1 - 0.15 = 0.85 and move speed 1 +
  // 0.1 = 1.1. Perk has no difficulty share and stays 0.5.
  for (const Case& c : {Case{0, 1.2f, 1.0f, 1.0f, 1.0f, 0.5f}, Case{1, 1.7f, 1.25f, 0.85f, 1.1f, 0.5f}}) {
    // The difficulty is set before parse because the sums are made when the entry is read.
    m_state->m_difficulty = c.difficulty;
    cWave wave = parse(
        "<e enemy_id=\"0\" count=\"1\" path_id=\"0\" start_time=\"0\" delta_time=\"1\" factor_health=\"1.2\" "
        "factor_perk=\"0.5\"/>");
    const EnemyFactors& f = wave.getEntries().at(0).m_factors;
    EXPECT_FLOAT_EQ(f.m_health, c.health) << c.difficulty;
    EXPECT_FLOAT_EQ(f.m_hit_power, c.hit) << c.difficulty;
    EXPECT_FLOAT_EQ(f.m_speed_attack, c.attack) << c.difficulty;
    EXPECT_FLOAT_EQ(f.m_speed_move, c.move) << c.difficulty;
    EXPECT_FLOAT_EQ(f.m_perk, c.perk) << c.difficulty;
  }
}

// Each sum stays within the range of the entry's own factor: no enemy stands
// still, fires without a pause or mends what it hits.
TEST_F(Wave, TheDifficultysShareKeepsEveryFactorWithinTheEntrysRange) {
  struct Case {
    Float difficulty;
    const char* entry;
    Float health, hit, attack, move;
  };
  // Shares of -0.9 bring 0.5 down to -0.4, which is held at the range's floor: 0.01, or 0 for hit
  // power. Shares of 9 bring 1000 up to 1009, which is held at 1000.
  const Case cases[] = {{-0.9f, "0.5", 0.01f, 0.0f, 0.01f, 0.01f}, {9.0f, "1000", 1000.0f, 1000.0f, 1000.0f, 1000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    m_state->m_difficulty = 0;
    // Gives every share of difficulty 0 the same value, in place of what the complexity file set
    // for easy.
    m_state->m_factors[0] = {c.difficulty, c.difficulty, c.difficulty, c.difficulty};
    const std::string entry = c.entry;
    cWave wave =
        parse("<e enemy_id=\"0\" count=\"1\" path_id=\"0\" start_time=\"0\" delta_time=\"1\" factor_health=\"" + entry +
              "\" factor_hit_power=\"" + entry + "\" factor_speed_attack=\"" + entry + "\" factor_speed_move=\"" +
              entry + "\"/>");
    const EnemyFactors& f = wave.getEntries().at(0).m_factors;
    EXPECT_FLOAT_EQ(f.m_health, c.health);
    EXPECT_FLOAT_EQ(f.m_hit_power, c.hit);
    EXPECT_FLOAT_EQ(f.m_speed_attack, c.attack);
    EXPECT_FLOAT_EQ(f.m_speed_move, c.move);
  }
}

TEST_F(Wave, AWaveWithoutEntriesIsDoneAtOnce) {
  // 7 is the length of the text. With no enemies element, the wave parses to no entries.
  Engine::cXML element("<wave/>", 7);
  cWave wave;
  wave.parse(element, "game/w.xml");
  wave.reset(&m_events);
  // With no entries, the first update already reports done.
  EXPECT_TRUE(wave.update(0.0f, &m_events));
}

TEST_F(Wave, AnEntryMissingARequiredAttributeIsLoggedWithTheFileAndKeepsZero) {
  Harness::cLogCapture log;
  // The missing start_time falls back to 0.
  cWave wave = parse("<e enemy_id=\"2\" count=\"1\" path_id=\"0\" delta_time=\"1\"/>");
  EXPECT_TRUE(log.saw("(WW) Wave entry without 'start_time' in 'game/w.xml'; 0 is used."));
  wave.update(0.0f, &m_events);
  // With a start of 0, the entry spawns at the first update, at t = 0.
  EXPECT_EQ(m_events.m_spawns.size(), 1u);
}

// A count of 2^32 - 1 would hold the wave open for ever, a speed of 0 or
// less would keep its enemies from ever arriving: out of range, a number
// keeps its default (a count of 0, a factor of 1), logged with the file.
TEST_F(Wave, AnEntryNumberOutOfItsRangeIsLoggedWithTheFileAndKeepsItsDefault) {
  struct Case {
    const char* attribute;
    const char* logged;
    UInt count;
    Float start, move, health, hit;
  };
  const Case cases[] = {
      {"count=\"4294967295\"", "'count' = '4294967295' is out of range [0, 250].", 0, 1, 1, 1, 1},
      {"count=\"-1\"", "'count' = '-1' is out of range [0, 250].", 0, 1, 1, 1, 1},
      {"start_time=\"NaN\"", "'start_time' = 'NaN' is out of range [0, 100000].", 3, 0, 1, 1, 1},
      {"start_time=\"1e9\"", "'start_time' = '1e9' is out of range [0, 100000].", 3, 0, 1, 1, 1},
      {"factor_speed_move=\"-1\"", "'factor_speed_move' = '-1' is out of range [0.01, 1000].", 3, 1, 1, 1, 1},
      {"factor_speed_move=\"0\"", "'factor_speed_move' = '0' is out of range [0.01, 1000].", 3, 1, 1, 1, 1},
      {"factor_health=\"2147483648\"", "'factor_health' = '2147483648' is out of range [0.01, 1000].", 3, 1, 1, 1,
       1},
      {"factor_hit_power=\"NaN\"", "'factor_hit_power' = 'NaN' is out of range [0, 1000].", 3, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The attribute's name is the text before '='. count and start_time are added with sound
    // values unless the case supplies them itself, so each case damages one attribute only.
    const std::string name = std::string(c.attribute).substr(0, std::string(c.attribute).find('='));
    std::string entry = "<e enemy_id=\"0\" path_id=\"0\" delta_time=\"1\" ";
    if (name != "count") entry += "count=\"3\" ";
    if (name != "start_time") entry += "start_time=\"1\" ";
    Harness::cLogCapture log;
    cWave wave = parse(entry + c.attribute + "/>");
    // The message quotes the file given to parse and the attribute's range. Hit power allows 0,
    // while health and move speed start at 0.01.
    EXPECT_TRUE(log.saw(std::string("(WW) File 'game/w.xml': ") + c.logged)) << c.attribute;
    const SpawnEntry& e = wave.getEntries().at(0);
    EXPECT_EQ(e.m_count, c.count) << c.attribute;
    // m_next_time holds the start time read: 0 when a start is refused, otherwise the 1 supplied.
    EXPECT_EQ(e.m_next_time, c.start) << c.attribute;
    EXPECT_EQ(e.m_factors.m_speed_move, c.move) << c.attribute;
    EXPECT_EQ(e.m_factors.m_health, c.health) << c.attribute;
    EXPECT_EQ(e.m_factors.m_hit_power, c.hit) << c.attribute;
  }
}

TEST_F(Wave, KindFlagsFollowTheEnemyTypesAndResetRestoresTheDefinitions) {
  cWave wave = parse(
      "<e enemy_id=\"0\" count=\"1\" path_id=\"0\" start_time=\"0\" delta_time=\"1\"/>"
      "<e enemy_id=\"7\" count=\"1\" path_id=\"9\" start_time=\"0\" delta_time=\"1\"/>");
  // Type 0 gives kind 0 and type 7 gives kind 2 through the fake's table. No entry gives kind 1 or
  // 3.
  EXPECT_TRUE(wave.hasKind(0));
  EXPECT_FALSE(wave.hasKind(1));
  EXPECT_TRUE(wave.hasKind(2));
  EXPECT_FALSE(wave.hasKind(3));
  wave.update(0.0f, &m_events);
  // Entry 0's one enemy has spawned, leaving its count at 0.
  EXPECT_EQ(wave.getEntries().at(0).m_count, 0u);
  // reset(nullptr) restores each count from the parsed entry. Without events it learns no kinds,
  // so kind 0 now reads false.
  wave.reset(nullptr);
  EXPECT_EQ(wave.getEntries().at(0).m_count, 1u);
  EXPECT_FALSE(wave.hasKind(0));
}

}  // namespace
