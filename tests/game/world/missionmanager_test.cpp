// The mission's waves in turn: the wave clock, the kinds of the next wave,
// and a mission without waves.
#include "game/world/missionmanager.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_battle_events.h"
#include "game/world/enemykind.h"
#include "game/world/wave.h"
#include "xml/xml.h"

namespace {

using WorldTest::cFakeBattleEvents;

// A wave as the world reads it: parsed and reset against the events.
std::unique_ptr<cWave> makeWave(const cFakeBattleEvents& events, UInt type, Float start) {
  // Builds one entry of one enemy of the given type on path 0. Its first spawn is due at `start`
  // seconds of wave time, and the next would come one second later.
  const std::string text = "<wave><enemies><e enemy_id=\"" + std::to_string(type) +
                           "\" count=\"1\" path_id=\"0\" start_time=\"" + std::to_string(start) +
                           "\" delta_time=\"1\"/></enemies></wave>";
  Engine::cXML element(text.data(), static_cast<UInt>(text.size()));
  auto wave = std::make_unique<cWave>();
  wave->parse(element, "game/w.xml");
  wave->reset(&events);
  return wave;
}

TEST(MissionManager, AMissionWithoutWavesIsDoneAtOnce) {
  cFakeBattleEvents events;
  cMissionManager manager(&events);
  // Starting wave 0 of zero waves is allowed. The first update already reports the mission done,
  // and no next wave holds any kind.
  manager.startWave(0);
  EXPECT_TRUE(manager.update(1.0f / 60.0f));
  EXPECT_FALSE(manager.hasNextWaveKind(kKindTrooper));
}

TEST(MissionManager, TheWaveClockRunsFromEachWaveStart) {
  cFakeBattleEvents events;
  cMissionManager manager(&events);
  manager.addWave(makeWave(events, 0, 1.0f));
  manager.addWave(makeWave(events, 0, 1.0f));
  manager.startWave(0);
  // At 0.6 s the enemy, due at 1 s, has not spawned. At 1.2 s it has. The next 0.1 s step reports
  // the wave done, one call after the last spawn.
  EXPECT_FALSE(manager.update(0.6f));
  EXPECT_TRUE(events.m_spawns.empty());
  EXPECT_FALSE(manager.update(0.6f));
  EXPECT_EQ(events.m_spawns.size(), 1u);
  EXPECT_TRUE(manager.update(0.1f));

  // Starting wave 1 puts the clock back to 0. After 0.6 s its enemy, due at 1 s, has not spawned,
  // so the count stays at 1.
  manager.startWave(1);
  EXPECT_FLOAT_EQ(manager.getWaveTime(), 0.0f);
  EXPECT_FALSE(manager.update(0.6f));
  EXPECT_EQ(events.m_spawns.size(), 1u);
}

TEST(MissionManager, StartingAWaveClearsTheMarkersAndWrapsAroundTheCount) {
  cFakeBattleEvents events;
  cMissionManager manager(&events);
  manager.addWave(makeWave(events, 0, 0.0f));
  manager.addWave(makeWave(events, 6, 0.0f));
  // Index 3 of two waves wraps to 1, since 3 mod 2 = 1. Starting a wave clears the entry markers
  // exactly once.
  manager.startWave(3);
  EXPECT_EQ(manager.getCurrentWave(), 1);
  EXPECT_EQ(events.m_marker_clears, 1);
}

TEST(MissionManager, TheNextWavesKindsAreKnownUntilTheLastWave) {
  cFakeBattleEvents events;
  cMissionManager manager(&events);
  manager.addWave(makeWave(events, 0, 0.0f));
  manager.addWave(makeWave(events, 8, 0.0f));
  manager.startWave(0);
  // The wave after wave 0 holds type 8, which the fake maps to kind 2. Aircraft are found there,
  // and troopers are not.
  EXPECT_TRUE(manager.hasNextWaveKind(kKindAircraft));
  EXPECT_FALSE(manager.hasNextWaveKind(kKindTrooper));
  manager.startWave(1);
  // Wave 1 is the last wave, so no wave follows it and even aircraft report false.
  EXPECT_FALSE(manager.hasNextWaveKind(kKindAircraft));
}

}  // namespace
