// What a world file's missions may make the battle build: a file with a
// mission past a bound is refused whole when it is read, with one line
// naming it and the bound; one at every bound is taken as it is.
#include "game/world/worldfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gamestate.h"
#include "game/world/missionbounds.h"
#include "game/world/missionmanager.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_services.h"
#include "log_capture.h"
#include "xml/xml.h"

namespace {

namespace Bounds = MissionBounds;

// One mission's counts; a path's points zigzag `stride` units apart, so
// that every segment of a far one keeps a sample at each of its steps.
struct Mission {
  std::size_t paths = 1;
  std::size_t points = 4;
  Float stride = 100.0f;
  std::size_t places = 1;
  std::size_t prototypes = 1;
  std::size_t objects = 1;
  std::size_t waves = 1;
  std::size_t entries = 1;
  UInt count = 1;
  // Wider than the play area's 1,024: the battle moves the mission by half
  // the difference.
  Int background_width = 1024;
};

std::string repeat(std::size_t times, const std::string& element) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += element;
  return out;
}

std::string missionText(const Mission& m) {
  std::string paths;
  for (std::size_t i = 0; i < m.paths; ++i) {
    paths += "<path id=\"" + std::to_string(i) + "\">";
    for (std::size_t j = 0; j < m.points; ++j)
      paths += "<p point=\"" + std::to_string(static_cast<Float>(j) * 10.0f) + " " +
               std::to_string(j % 2 == 0 ? 0.0f : m.stride) + "\"/>";
    paths += "</path>";
  }
  const std::string entry =
      "<e enemy_id=\"0\" count=\"" + std::to_string(m.count) + "\" path_id=\"0\" start_time=\"0\" delta_time=\"1\"/>";
  return "<mission money_start=\"10\" lives=\"3\"><background><background rect=\"0 0 " +
         std::to_string(m.background_width) + " 768\"/><extra_tower_places>" +
         repeat(m.places, "<place position=\"300 400\"/>") + "</extra_tower_places><pathes>" + paths +
         "</pathes><objectslist>" + repeat(m.prototypes, "<proto rect=\"0 0 8 8\"/>") + "</objectslist><objects>" +
         repeat(m.objects, "<o id=\"0\" position=\"10 10\"/>") + "</objects></background><waves>" +
         repeat(m.waves, "<wave><enemies>" + repeat(m.entries, entry) + "</enemies></wave>") + "</waves></mission>";
}

struct Row {
  const char* name;
  Mission mission;
  // The line naming the file and the bound; empty: the file is taken.
  const char* logged;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

Mission with(void (*change)(Mission&)) {
  Mission m;
  change(m);
  return m;
}

// A world of two missions: a plain one, then the one given.
class cWorldFileFixture : public ::testing::Test {
 protected:
  void start(const Mission& second) {
    m_services.writeData("game/worlds.xml",
                         "<worlds><worlds><world path=\"game/world_0.xml\"/></worlds>"
                         "<cell rect=\"0 0 32 32\" frames=\"3\" cell_size=\"64\"/></worlds>");
    // The refused mission comes second: a file is refused whole.
    m_services.writeData("game/world_0.xml", "<world>" + missionText(Mission()) + missionText(second) + "</world>");
    m_services.start();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
  }
  void TearDown() override { g_game_state = nullptr; }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
};

class WorldFileBounds : public cWorldFileFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override { start(GetParam().mission); }
};

// The lines naming the world file.
std::vector<std::string> worldFileFaults(Harness::cLogCapture& log) {
  std::vector<std::string> faults;
  for (const std::string& line : log.faults())
    if (line.find("game/world_0.xml") != std::string::npos) faults.push_back(line);
  return faults;
}

TEST_P(WorldFileBounds, AFileWithAMissionPastABoundIsRefusedWholeWithOneLine) {
  const Row& row = GetParam();
  const std::string logged = row.logged;
  Harness::cLogCapture log;
  cWorld world;
  ASSERT_TRUE(world.selectWorld(0));
  // The fixture lacks the files a battle reads beside the world's; only
  // the lines naming the world file count here.
  if (logged.empty()) {
    EXPECT_EQ(worldFileFaults(log), std::vector<std::string>{});
    ASSERT_EQ(world.getMissionCount(), 2);
    ASSERT_TRUE(world.loadMission(1));
    EXPECT_EQ(world.getPaths().size(), row.mission.paths);
    EXPECT_EQ(world.getExtraPlaces().size(), row.mission.places);
    EXPECT_EQ(world.getMissionManager()->getObjectCount(), row.mission.objects);
    EXPECT_EQ(world.getMissionManager()->getPrototypeCount(), row.mission.prototypes);
    EXPECT_EQ(world.getWaveCount(), static_cast<Int>(row.mission.waves));
    return;
  }
  EXPECT_EQ(world.getMissionCount(), 0);
  EXPECT_FALSE(world.loadMission(0));
  // The selectors read it the same way, the mission grid twice, and the
  // battlefield again: the file is told once a run, its mission counted as
  // the player counts them.
  EXPECT_EQ(loadWorldFile("game/world_0.xml"), nullptr);
  EXPECT_EQ(loadWorldFile("game/world_0.xml"), nullptr);
  cWorld again;
  ASSERT_TRUE(again.selectWorld(0));
  EXPECT_EQ(again.getMissionCount(), 0);
  EXPECT_EQ(worldFileFaults(log),
            std::vector<std::string>{"(EE) File 'game/world_0.xml' is refused as damaged: mission 2 has " + logged + "."});
}

// Zigzags of 1,000 units: each segment keeps a sample at every one of its
// 1,001 steps, and is weighed so.
constexpr Float kFar = 1000.0f;

INSTANTIATE_TEST_SUITE_P(
    Counts, WorldFileBounds,
    ::testing::Values(
        Row{"EveryCountAtItsBound", with([](Mission& m) {
              m.paths = Bounds::kPaths;
              m.points = Bounds::kPathPoints;
              m.stride = 0.0f;
              m.places = Bounds::kExtraPlaces;
              m.prototypes = Bounds::kPrototypes;
              m.objects = Bounds::kObjects;
              m.waves = Bounds::kWaves;
              m.entries = Bounds::kWaveEntries;
              m.count = static_cast<UInt>(Bounds::kWaveEnemies / Bounds::kWaveEntries);
            }),
            ""},
        Row{"FarPathsWithinTheSamples", with([](Mission& m) {
              m.paths = 4;
              m.points = 60;
              m.stride = kFar;
            }),
            ""},
        Row{"Paths", with([](Mission& m) { m.paths = Bounds::kPaths + 1; }), "33 paths, above the bound of 32"},
        Row{"PointsOfAPath", with([](Mission& m) { m.points = Bounds::kPathPoints + 1; }),
            "257 base points in a path, above the bound of 256"},
        Row{"SamplesOfAPath", with([](Mission& m) {
              m.points = 100;
              m.stride = kFar;
            }),
            "99099 path samples in a path, above the bound of 65536"},
        Row{"SamplesOfTheMission", with([](Mission& m) {
              m.paths = 5;
              m.points = 60;
              m.stride = kFar;
            }),
            "295295 path samples, above the bound of 262144"},
        Row{"ExtraPlaces", with([](Mission& m) { m.places = Bounds::kExtraPlaces + 1; }),
            "65 extra tower places, above the bound of 64"},
        Row{"Prototypes", with([](Mission& m) { m.prototypes = Bounds::kPrototypes + 1; }),
            "17 object prototypes, above the bound of 16"},
        Row{"Objects", with([](Mission& m) { m.objects = Bounds::kObjects + 1; }),
            "257 objects, above the bound of 256"},
        Row{"Waves", with([](Mission& m) { m.waves = Bounds::kWaves + 1; }), "101 waves, above the bound of 100"},
        Row{"EntriesOfAWave", with([](Mission& m) { m.entries = Bounds::kWaveEntries + 1; }),
            "101 entries in a wave, above the bound of 100"},
        Row{"EnemiesOfAWave", with([](Mission& m) {
              m.entries = 2;
              m.count = 126;
            }),
            "252 enemies in a wave, above the bound of 250"}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The battle samples a road from the file's points, as the file was
// weighed, and then moves it with the mission (here by 512, half of what its
// background is wider than the play area): the same samples, moved.
class WorldFileRoads : public cWorldFileFixture {};

TEST_F(WorldFileRoads, TheBattleSamplesTheFilesPointsAsWeighedThenMovesThem) {
  Mission wide;
  wide.points = 60;
  wide.background_width = 2048;
  start(wide);
  cWorld world;
  ASSERT_TRUE(world.selectWorld(0));
  ASSERT_TRUE(world.loadMission(1));
  ASSERT_EQ(world.getPaths().size(), 1u);
  const Vector2 offset(512.0f, 0.0f);
  EXPECT_EQ(world.getPlayOffset(), offset);
  cPath weighed;
  for (std::size_t j = 0; j < wide.points; ++j)
    weighed.addPoint(Vector2(static_cast<Float>(j) * 10.0f, j % 2 == 0 ? 0.0f : wide.stride));
  weighed.prepare();
  const std::vector<Vector2>& samples = world.getPaths().front()->getSamples();
  ASSERT_EQ(samples.size(), weighed.getSamples().size());
  std::size_t moved = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) moved += samples[i] == weighed.getSamples()[i] + offset;
  EXPECT_EQ(moved, samples.size());
}

}  // namespace
