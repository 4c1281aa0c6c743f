// The level tool on the data set's own recipe: the waves' golden rows, the
// maps' roads, masks and money, the painted ground and the world file it
// writes.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include "files.h"
#include "level_config.h"
#include "map_painter.h"
#include "mission_plan.h"
#include "painter.h"
#include "sprite_list.h"
#include "test_support.h"
#include "waves.h"
#include "world_writer.h"
#include "xml.h"

namespace {

using namespace LevelGen;

// Reads levels.xml and enemies.xml once, on first call, into a static shared by every test. Tests
// that need other settings copy a WorldConfig or WaveRules before changing it.
const LevelConfig& config() {
  static const LevelConfig c = [] {
    const std::string levels = TestSupport::sourceDir() + "/data/levels/levels.xml";
    const std::string enemies = TestSupport::sourceDir() + "/data/layouts/game/enemies.xml";
    return readConfig(DataKit::readFile(levels), levels, DataKit::readFile(enemies), enemies);
  }();
  return c;
}

// "7 soldier" per entry, the boss as "boss tank_light x2.4".
std::vector<std::string> describe(const Wave& wave) {
  std::vector<std::string> out;
  for (const WaveEntry& e : wave) {
    if (e.boss) {
      char factor[16];
      // One decimal is printed, so golden rows see boss factors only to 0.1 (e.g. "x2.4").
      std::snprintf(factor, sizeof(factor), "%.1f", e.factor_health);
      out.push_back("boss " + e.name + " x" + factor);
    } else {
      out.push_back(std::to_string(e.count) + " " + e.name);
    }
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

// The wave rules of the recipe at the first plan's growth of 1.1 a mission,
// where the golden rows were worked out by hand; the recipe's own growth is
// tuned with the balance run.
WaveRules goldenRules() {
  WaveRules rules = config().waves;
  // Only growth is changed; every other wave rule comes from the recipe.
  rules.growth = 1.1;
  return rules;
}

// One row per wave for index g, each row a list of describe strings.
Rows rows(int g) {
  Rows out;
  for (const Wave& wave : makeWaves(goldenRules(), g, false)) out.push_back(describe(wave));
  return out;
}

TEST(LevelWaves, TheGoldenRowsOfTheDesignHold) {
  // Rows are compared whole, so counts, entry order and the boss notation all matter; index 4 is
  // the first here with a boss.
  EXPECT_EQ(rows(0), (Rows{{"7 soldier"}, {"9 soldier"}, {"11 soldier"}, {"14 soldier"}, {"16 soldier"}}));
  EXPECT_EQ(rows(1), (Rows{{"3 car", "3 soldier"},
                           {"7 car"},
                           {"5 car", "4 soldier"},
                           {"7 car", "5 soldier"},
                           {"8 car", "6 soldier"}}));
  EXPECT_EQ(rows(4), (Rows{{"4 fighter", "3 soldier"},
                           {"6 car", "3 fighter"},
                           {"2 tank_light", "3 fighter"},
                           {"13 soldier", "5 car"},
                           {"5 truck", "2 tank_light"},
                           {"10 fighter", "9 soldier", "boss tank_light x2.4"}}));
  const Rows g11 = rows(11);
  ASSERT_EQ(g11.size(), 7u);
  EXPECT_EQ(g11.back(), (std::vector<std::string>{"3 tank_heavy", "21 soldier", "boss tank_heavy x3.1"}));
  const Rows g23 = rows(23);
  ASSERT_EQ(g23.size(), 10u);
  EXPECT_EQ(g23.back(), (std::vector<std::string>{"30 troop_carrier", "7 airship", "boss tank_heavy x4.3"}));
}

TEST(LevelWaves, EntriesTakeTheirPathsTimesAndBossLook) {
  const std::vector<Wave> waves = makeWaves(goldenRules(), 4, true);
  const Wave& first = waves.front();
  ASSERT_EQ(first.size(), 2u);
  // Enemy id 6 takes path 9, while the support entry takes path 1.
  EXPECT_EQ(first[0].enemy_id, 6);  // fighter: the air lane
  EXPECT_EQ(first[0].path_id, 9);
  EXPECT_DOUBLE_EQ(first[0].start_time, 2.0);
  EXPECT_DOUBLE_EQ(first[0].delta_time, 1.1);
  EXPECT_EQ(first[1].path_id, 1);  // the support takes the second road
  // 2.0 + 0.5 × 4 × 1.1 = 4.2 s, which is half the span of the first entry's 4 fighters at 1.1 s
  // each after the 2.0 s start.
  EXPECT_DOUBLE_EQ(first[1].start_time, 2.0 + 0.5 * 4 * 1.1);
  const WaveEntry& boss = waves.back().back();
  EXPECT_TRUE(boss.boss);
  EXPECT_EQ(boss.path_id, 0);
  EXPECT_EQ(boss.color, "ffffc0c0");
  // 2.0 + 10 × 1.1 + 3.0 = 16.0 s: the last wave's 10 fighters at 1.1 s spacing, then 3 s more.
  EXPECT_DOUBLE_EQ(boss.start_time, 2.0 + 10 * 1.1 + 3.0);
}

// A mission's strength toughens its units and keeps their number, so a hard
// mission does not last longer; the boss keeps its own factor on top.
TEST(LevelWaves, StrengthMultipliesEveryUnitsHealthNotTheCount) {
  const std::vector<Wave> plain = makeWaves(goldenRules(), 11, true);
  // The fourth argument is the strength, 1.5.
  const std::vector<Wave> strong = makeWaves(goldenRules(), 11, true, 1.5);
  ASSERT_EQ(plain.size(), strong.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    ASSERT_EQ(plain[k].size(), strong[k].size());
    for (std::size_t i = 0; i < plain[k].size(); ++i) {
      EXPECT_EQ(strong[k][i].count, plain[k][i].count);
      EXPECT_DOUBLE_EQ(strong[k][i].factor_health, 1.5 * plain[k][i].factor_health);
    }
  }
  // The boss factor 2.0 + 0.1 × 11 = 3.1 matches the golden "x3.1"; times 1.5 it is 4.65.
  EXPECT_DOUBLE_EQ(strong.back().back().factor_health, 1.5 * (2.0 + 0.1 * 11));
}

TEST(LevelWaves, EachMissionTakesItsWorldsStrength) {
  for (const WorldConfig& world : config().worlds) {
    // Each world lists one strength per mission.
    ASSERT_EQ(world.strength.size(), static_cast<std::size_t>(config().missions));
    for (int m = 0; m < config().missions; ++m) {
      const MissionPlan plan = planMission(config(), world, m);
      const WaveEntry& first = plan.waves.front().front();
      EXPECT_DOUBLE_EQ(first.factor_health, world.strength[static_cast<std::size_t>(m)]) << world.index << "/" << m;
    }
  }
  WorldConfig unlisted = config().worlds.at(0);
  unlisted.strength.clear();
  // With no list, mission 4's units keep factor 1.0.
  EXPECT_DOUBLE_EQ(planMission(config(), unlisted, 4).waves.front().front().factor_health, 1.0);
}

// World 0's first mission is soldiers alone, so each wave's count shows its
// budget: the world's growth for the mission where its list reaches, the
// rules' elsewhere.
TEST(LevelWaves, EachMissionTakesItsWorldsWaveGrowth) {
  struct Case {
    std::vector<double> wave_growth;
    std::vector<int> soldiers;
  };
  // {0.0} keeps every wave at 7. {0.7, 0.0} gives mission 0 growth 0.7 (7, 11, 16, 21, 25). An
  // empty list falls back to the rules and gives the same counts as rows(0).
  const Case cases[] = {
      {{0.0}, {7, 7, 7, 7, 7}},
      {{0.7, 0.0}, {7, 11, 16, 21, 25}},
      {{}, {7, 9, 11, 14, 16}},
  };
  for (const Case& c : cases) {
    WorldConfig world = config().worlds.at(0);
    world.strength.clear();
    world.wave_growth = c.wave_growth;
    std::vector<int> soldiers;
    for (const Wave& wave : planMission(config(), world, 0).waves) soldiers.push_back(wave.front().count);
    EXPECT_EQ(soldiers, c.soldiers) << c.wave_growth.size();
  }
}

// World 0's third mission is the first with a boss: 2 + 0.1 x 2 on the
// rules, times the world's boss strength for the mission.
TEST(LevelWaves, EachMissionsBossTakesItsWorldsBossStrength) {
  struct Case {
    std::vector<double> boss_strength;
    double factor;
  };
  // {} gives 2 + 0.1 × 2 = 2.2. {1, 1, 2} gives mission 2 a boss strength of 2, so 4.4. {2.0}
  // stops before mission 2, which keeps 2.2.
  const Case cases[] = {{{}, 2.2}, {{1.0, 1.0, 2.0}, 4.4}, {{2.0}, 2.2}};
  for (const Case& c : cases) {
    WorldConfig world = config().worlds.at(0);
    world.strength.clear();
    world.boss_strength = c.boss_strength;
    const MissionPlan plan = planMission(config(), world, 2);
    const WaveEntry& boss = plan.waves.back().back();
    ASSERT_TRUE(boss.boss);
    EXPECT_DOUBLE_EQ(boss.factor_health, c.factor) << c.boss_strength.size();
  }
}

TEST(LevelWaves, EveryEnemyTypeAppearsAcrossTheWorlds) {
  std::set<int> types;
  // Over indices 0 to 23 with the recipe's own rules, enemy ids 0 to 8 all appear and no others
  // do.
  for (int g = 0; g < 24; ++g)
    for (const Wave& wave : makeWaves(config().waves, g, true))
      for (const WaveEntry& e : wave) types.insert(e.enemy_id);
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

class LevelMaps : public ::testing::Test {
 protected:
  // One plan for every mission of every world.
  static std::vector<MissionPlan> allPlans() {
    std::vector<MissionPlan> plans;
    for (const WorldConfig& world : config().worlds)
      for (int m = 0; m < config().missions; ++m) plans.push_back(planMission(config(), world, m));
    return plans;
  }
};

TEST_F(LevelMaps, FamiliesAndMirroringFollowTheMissionAndWorld) {
  const WorldConfig& w0 = config().worlds.at(0);
  const WorldConfig& w1 = config().worlds.at(1);
  struct Case {
    const WorldConfig* world;
    int mission;
    const char* family;
    bool mirrored;
  };
  // The world's index and the mission number choose the road family and whether the map is
  // mirrored.
  for (const Case& c : {Case{&w0, 0, "meander", false}, Case{&w0, 5, "crossroads", false},
                        Case{&w0, 6, "meander", true}, Case{&w1, 0, "twin_gates", true},
                        Case{&w1, 6, "twin_gates", false}}) {
    const MissionPlan plan = planMission(config(), *c.world, c.mission);
    EXPECT_EQ(plan.family->name, c.family) << c.world->index << "/" << c.mission;
    EXPECT_EQ(plan.mirrored, c.mirrored) << c.world->index << "/" << c.mission;
  }
}

TEST_F(LevelMaps, MoneyLivesAndStarsFollowTheMission) {
  const MissionPlan first = planMission(config(), config().worlds.at(0), 0);
  EXPECT_EQ(first.money_start, 200);
  EXPECT_EQ(first.lives, 20);
  // Six stars a mission in world 0, so that grade 4 in missions 0 to 2 buys
  // every root's first upgrade (4 stars each) before mission 3.
  EXPECT_EQ((std::vector<int>{first.stars[0], first.stars[1], first.stars[2]}), (std::vector<int>{6, 4, 2}));
  const MissionPlan mid = planMission(config(), config().worlds.at(1), 4);
  // World 1 mission 4: 480 + 4 × 25 = 580 coins.
  EXPECT_EQ(mid.money_start, 480 + 4 * 25);
  // World 0's first missions start with the coins listed for them, tighter
  // than the rule; the rule takes over where the list ends.
  const WorldConfig& w0 = config().worlds.at(0);
  ASSERT_EQ(w0.money_early.size(), 5u);
  for (int m = 0; m < 7; ++m) {
    // Missions 0 to 4 take the listed coins; from 5 on, money_start + money_step × m applies.
    const int coins = m < 5 ? w0.money_early[static_cast<std::size_t>(m)] : w0.money_start + w0.money_step * m;
    EXPECT_EQ(planMission(config(), w0, m).money_start, coins) << "mission " << m;
  }
  EXPECT_LT(planMission(config(), w0, 4).money_start, w0.money_start + w0.money_step * 4);
  WorldConfig unlisted = w0;
  unlisted.money_early.clear();
  // With the list cleared, mission 3 gets 200 + 3 × 15 = 245.
  EXPECT_EQ(planMission(config(), unlisted, 3).money_start, 200 + 3 * 15);
  EXPECT_EQ((std::vector<int>{mid.stars[0], mid.stars[1], mid.stars[2]}), (std::vector<int>{10, 6, 3}));
  int stars = 0;
  for (const MissionPlan& plan : allPlans()) stars += plan.stars[0];
  // The top-grade stars of all plans, summed over every world and mission, come to 90 + 126 = 216.
  EXPECT_EQ(stars, 90 + 126);
}

TEST_F(LevelMaps, RoadsStayNearThePictureStartOutsideItAndEndAtTheBase) {
  for (const MissionPlan& plan : allPlans()) {
    for (const PlannedPath& path : plan.paths) {
      const std::string where = std::to_string(plan.world) + "/" + std::to_string(plan.mission) + " path " +
                                std::to_string(path.id);
      ASSERT_GE(path.points.size(), 3u) << where;
      ASSERT_FALSE(path.samples.empty()) << where;
      for (const Vector2& s : path.samples)
        EXPECT_TRUE(s.x >= -100 && s.x <= 1124 && s.y >= -100 && s.y <= 868) << where;
      const Vector2& start = path.points.front();
      // How far the start lies beyond the nearest edge, the largest of its overshoots past left,
      // right, top and bottom. E.g. (-50, 300) gives 50, which passes the 40 px minimum.
      const float outside = std::max({-start.x, start.x - 1024.0f, -start.y, start.y - 768.0f});
      EXPECT_GE(outside, 40.0f) << where;
      // Only ground paths must end at the base; other paths are not checked here.
      if (path.ground) {
        EXPECT_EQ(path.points.back(), plan.base) << where;
      }
    }
  }
}

TEST_F(LevelMaps, MasksBlockRoadsBaseAndPlacesAndLeaveRoomNearTheFirstRoad) {
  const int cell = config().cell_size;
  for (const MissionPlan& plan : allPlans()) {
    const std::string where = std::to_string(plan.world) + "/" + std::to_string(plan.mission);
    // One mask entry per cell: the 64 px cells of a 1024 × 768 map give 16 × 12 = 192.
    ASSERT_EQ(plan.mask.size(), 192u) << where;
    int near_first_road = 0;
    const PlannedPath& first = plan.paths.front();
    for (int row = 0; row < plan.rows; ++row) {
      for (int column = 0; column < plan.columns; ++column) {
        const Vector2 centre = plan.cellCentre(column, row, cell);
        if (!plan.buildable(column, row)) continue;
        EXPECT_NE(row, 0) << where;
        // Buildable cell centres keep at least 40 px from any road and 80 px from the base.
        EXPECT_GE(distanceToRoads(plan, centre), 40.0) << where << " cell " << column << "," << row;
        const float dx = centre.x - plan.base.x;
        const float dy = centre.y - plan.base.y;
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 80.0f) << where;
        for (const Vector2& s : first.samples) {
          const float sx = centre.x - s.x;
          const float sy = centre.y - s.y;
          // A buildable cell counts once if any sample of the first road lies within 150 px of its
          // centre; each mission needs at least 20 such cells.
          if (sx * sx + sy * sy <= 150.0f * 150.0f) {
            ++near_first_road;
            break;
          }
        }
      }
    }
    EXPECT_GE(near_first_road, 20) << where;
    // Each place falls on a cell that is not buildable, the cell found by integer division of its
    // coordinates.
    for (const Vector2& place : plan.places)
      EXPECT_FALSE(plan.buildable(static_cast<int>(place.x) / cell, static_cast<int>(place.y) / cell)) << where;
  }
}

TEST_F(LevelMaps, NothingIsBuildableOrPlacedWhereTheHudCoversTheMap) {
  const double cell = config().cell_size;
  // hudCover gives the map boxes a HUD hides on each of the four listed screens; all of them are
  // pooled.
  ASSERT_EQ(config().mask.screens.size(), 4u);
  std::vector<Box> covered;
  for (double screen : config().mask.screens)
    for (const Box& box : hudCover(config(), screen)) covered.push_back(box);
  auto under = [&](const Box& b) {
    return std::any_of(covered.begin(), covered.end(), [&](const Box& c) { return b.overlaps(c); });
  };
  for (const MissionPlan& plan : allPlans()) {
    const std::string where = std::to_string(plan.world) + "/" + std::to_string(plan.mission);
    for (int row = 0; row < plan.rows; ++row) {
      for (int column = 0; column < plan.columns; ++column) {
        if (!plan.buildable(column, row)) continue;
        // The cell's whole box must overlap no covered box.
        EXPECT_FALSE(under({column * cell, row * cell, (column + 1) * cell, (row + 1) * cell}))
            << where << " cell " << column << "," << row;
      }
    }
    for (const Decoration& d : plan.decorations)
      EXPECT_FALSE(under({d.at.x - 1.0, d.at.y - 1.0, d.at.x + 1.0, d.at.y + 1.0})) << where << " " << d.def;
    for (const PlacedObject& o : plan.objects)
      EXPECT_FALSE(under({o.at.x - 1.0, o.at.y - 1.0, o.at.x + 1.0, o.at.y + 1.0})) << where << " object";
  }
}

// A tower near a screen's edge stands half off it or has the panel over it
// pushed onto it: on the widest screen (the map fitted to its width, so
// only rows 2.6 to 9.4 show) that leaves rows 4 to 7, on the narrowest
// columns 2 to 13. The scenery stands on the blocked border instead.
TEST_F(LevelMaps, NoTowerStandsNearAScreensEdgeAndTheSceneryFillsThatBorder) {
  const int cell = config().cell_size;
  auto near = [&](int column, int row) {
    // Uses world 0 mission 0's cellCentre for the fixed cell cases.
    return nearScreenEdge(config(), planMission(config(), config().worlds.at(0), 0).cellCentre(column, row, cell));
  };
  for (const auto& [column, row] : {std::pair{2, 4}, {13, 7}, {7, 5}})
    EXPECT_FALSE(near(column, row)) << column << "," << row;
  for (const auto& [column, row] : {std::pair{0, 11}, {15, 1}, {1, 5}, {14, 6}, {7, 3}, {7, 8}})
    EXPECT_TRUE(near(column, row)) << column << "," << row;
  for (const MissionPlan& plan : allPlans()) {
    const std::string where = std::to_string(plan.world) + "/" + std::to_string(plan.mission);
    for (int row = 0; row < plan.rows; ++row)
      for (int column = 0; column < plan.columns; ++column) {
        const bool near_edge = nearScreenEdge(config(), plan.cellCentre(column, row, cell));
        // No buildable cell's centre may be near a screen edge.
        EXPECT_FALSE(plan.buildable(column, row) && near_edge) << where << " " << column << "," << row;
      }
    std::vector<Vector2> scenery;
    for (const Decoration& d : plan.decorations) scenery.push_back(d.at);
    for (const PlacedObject& o : plan.objects) scenery.push_back(o.at);
    for (const Vector2& at : scenery) {
      // The cell holding each decoration or object must be near an edge.
      const int column = static_cast<int>(at.x) / cell, row = static_cast<int>(at.y) / cell;
      EXPECT_TRUE(nearScreenEdge(config(), plan.cellCentre(column, row, cell)))
          << where << " scenery at " << column << "," << row;
    }
  }
}

TEST_F(LevelMaps, TheTutorialTargetIsAFreeCellNearTheFirstRoad) {
  const MissionPlan plan = planMission(config(), config().worlds.at(0), 0);
  // Pixel (416, 352) lies in cell 6, 5, which must be buildable and within 150 px of a road.
  EXPECT_TRUE(plan.buildable(416 / 64, 352 / 64));
  EXPECT_LE(distanceToRoads(plan, Vector2(416, 352)), 150.0);
}

TEST_F(LevelMaps, TheSameMissionIsPlannedTheSameWay) {
  const MissionPlan a = planMission(config(), config().worlds.at(1), 7);
  const MissionPlan b = planMission(config(), config().worlds.at(1), 7);
  EXPECT_EQ(a.mask, b.mask);
  ASSERT_EQ(a.decorations.size(), b.decorations.size());
  for (std::size_t i = 0; i < a.decorations.size(); ++i) EXPECT_EQ(a.decorations[i].at, b.decorations[i].at);
  // Planned twice, the mission gets the same mask and decoration positions; it places two objects.
  EXPECT_EQ(a.objects.size(), 2u);
}

DataKit::cSpriteList spriteList() {
  DataKit::cSpriteList sprites;
  for (const char* name : {"hud.beacon", "hud.beacon_ruins", "hud.beacon_flash", "hud.windmill", "hud.flag",
                           "hud.crystal", "hud.banner_pole"}) {
    DataKit::SpriteInfo info;
    info.texture = "gfx/hud.png";
    info.w = 48;
    info.h = 64;
    info.hotspot_x = 24;
    info.hotspot_y = 60;
    info.frames = 4;
    sprites.add(name, info);
  }
  return sprites;
}

TEST(LevelWorldFile, OneMissionTagPerMissionWithItsMapWavesAndBase) {
  const WorldConfig& world = config().worlds.at(0);
  std::vector<MissionPlan> plans;
  for (int m = 0; m < config().missions; ++m) plans.push_back(planMission(config(), world, m));
  const std::string text = writeWorld(config(), world, plans, spriteList());
  const DataKit::XmlDocument document = DataKit::parseXml(text, "world_0.xml");
  const auto missions = document.root->children();
  // One <mission> per planned mission, twelve for world 0.
  ASSERT_EQ(missions.size(), 12u);
  for (const DataKit::cXmlElement* mission : missions) EXPECT_EQ(mission->tag(), "mission");
  EXPECT_EQ(document.root->get("sound"), "sounds/world_intro_0.wav");
  const DataKit::cXmlElement& first = *missions.front();
  // money_finish holds the mission's three star counts, 6 4 2.
  EXPECT_EQ(first.get("money_finish"), "6 4 2");
  const DataKit::cXmlElement* background = first.child("background");
  ASSERT_NE(background, nullptr);
  // Map files are named by world index and two-digit mission number.
  EXPECT_EQ(background->get("mask"), "game/maps/w0_m00.mask");
  EXPECT_EQ(background->get("box_exploding_pos"), "950 360");
  EXPECT_EQ(background->child("background")->get("texture"), "game/maps/w0_m00.png");
  EXPECT_EQ(background->child("base")->child("overlay")->get("position"), "926 340");
  EXPECT_EQ(first.child("waves")->children("wave").size(), 5u);
  const DataKit::cXmlElement* last = missions.back()->child("waves")->children("wave").back()->child("enemies");
  // The last mission's last wave ends with its boss.
  EXPECT_EQ(last->children("e").back()->get("boss"), "1");
}

TEST(LevelWorldFile, AnUnknownSpriteStopsTheRun) {
  const WorldConfig& world = config().worlds.at(1);
  const std::vector<MissionPlan> plans{planMission(config(), world, 0)};
  EXPECT_THROW(writeWorld(config(), world, plans, DataKit::cSpriteList()), std::runtime_error);
}

// The first world's attribute given each bad value makes the reader name
// the file, its line and the attribute.
void expectBadListNamed(const std::string& attribute, std::initializer_list<const char*> values) {
  const std::string levels = DataKit::readFile(TestSupport::sourceDir() + "/data/levels/levels.xml");
  const std::string enemies = DataKit::readFile(TestSupport::sourceDir() + "/data/layouts/game/enemies.xml");
  // The leading space keeps "strength" from matching inside "boss_strength".
  const std::string opening = " " + attribute + "=\"";
  for (const char* value : values) {
    std::string bad = levels;
    // A world's attribute, not the wave rules' of the same name.
    const std::size_t at = bad.find(opening, bad.find("<world "));
    ASSERT_NE(at, std::string::npos) << attribute;
    const std::size_t end = bad.find('"', at + opening.size());
    // Replaces from the opening space through the closing quote, hence end - at + 1 characters.
    bad.replace(at, end - at + 1, opening + value + "\"");
    try {
      readConfig(bad, "levels.xml", enemies, "enemies.xml");
      ADD_FAILURE() << attribute << " " << value << ": no error";
    } catch (const DataKit::cXmlError& e) {
      EXPECT_NE(std::string(e.what()).find("levels.xml:"), std::string::npos) << e.what();
      // The message must hold "levels.xml:" followed by a line, and the attribute in single
      // quotes.
      EXPECT_NE(std::string(e.what()).find("'" + attribute + "'"), std::string::npos) << e.what();
    }
  }
}

// Zero, text and a negative value are each refused.
TEST(LevelConfigFile, AStrengthThatIsNotAPositiveNumberIsNamed) { expectBadListNamed("strength", {"1 0 1", "1 x", "-1"}); }

TEST(LevelConfigFile, EarlyMoneyThatIsNotAWholeNumberOfCoinsIsNamed) {
  // A negative amount, text and a fraction of a coin are each refused.
  expectBadListNamed("money_early", {"200 -10", "200 x", "150.5"});
}

TEST(LevelConfigFile, AWaveGrowthBelowZeroOrNotANumberIsNamed) {
  expectBadListNamed("wave_growth", {"0.35 -0.1", "0.35 x"});
}

TEST(LevelConfigFile, ABossStrengthThatIsNotAPositiveNumberIsNamed) {
  expectBadListNamed("boss_strength", {"1 0", "1 x"});
}

TEST(LevelConfigFile, ATypeTheEnemiesLackIsNamed) {
  const std::string levels = DataKit::readFile(TestSupport::sourceDir() + "/data/levels/levels.xml");
  try {
    // The enemies list holds only soldier, while the levels file uses car, so reading must fail
    // and name it.
    readConfig(levels, "levels.xml", "<enemies><units><soldier health=\"30\"/></units></enemies>", "enemies.xml");
    FAIL() << "no error";
  } catch (const DataKit::cXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("names 'car', which enemies.xml lacks"), std::string::npos) << e.what();
  }
}


// A mission's painted map read back as RGB, with what the plan puts on it.
struct PaintedMap {
  // The plan the picture was painted from; open() tests pixels against it.
  MissionPlan plan;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  // Three bytes per pixel, rows packed one after another.
  const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  // Open ground: off buildable cells, roads, the HUD's top band and
  // whatever the plan places.
  bool open(int x, int y) const {
    const Vector2 point(static_cast<Float>(x), static_cast<Float>(y));
    const int column = x / config().cell_size, row = y / config().cell_size;
    // Pixels in a buildable cell or within 50 px of a road are not open ground.
    if (y < 120 || plan.buildable(column, row) || distanceToRoads(plan, point) < 50.0) return false;
    std::vector<Vector2> placed(plan.places);
    placed.push_back(plan.base);
    for (const Decoration& d : plan.decorations) placed.push_back(d.at);
    for (const PlacedObject& o : plan.objects) placed.push_back(o.at);
    for (const Vector2& p : placed)
      if (std::hypot(p.x - point.x, p.y - point.y) < 48.0) return false;
    return true;
  }
};

PaintedMap paintedMap(const WorldConfig& world, ArtGen::cPainter& painter) {
  PaintedMap map;
  map.plan = planMission(config(), world, 0);
  // paintMap returns PNG bytes, read back with libpng's simplified API.
  const std::string bytes = paintMap(config(), world, map.plan, painter);
  png_image image;
  // The simplified API needs the struct zeroed and its version set before begin_read.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  // Setting RGB after begin_read drops any alpha; PNG_IMAGE_SIZE then sizes the buffer for 3 bytes
  // per pixel.
  image.format = PNG_FORMAT_RGB;
  map.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed with no gaps.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, map.rgb.data(), 0, nullptr));
  map.width = static_cast<int>(image.width);
  map.height = static_cast<int>(image.height);
  return map;
}

// Lightness from the well-known Rec. 601 luma weights.
double luma(const std::uint8_t* rgb) { return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]; }

// The painted map's open ground is not flat: a share of its pixels
// stands out from its neighbour three pixels along, as tufts, pebbles and
// drifts do, in both worlds.
TEST(LevelMapPicture, OpenGroundCarriesDetail) {
  ArtGen::cPainter painter("");  // the ground pieces draw no text
  painter.loadDefs(TestSupport::sourceDir() + "/data/art");
  for (const WorldConfig& world : config().worlds) {
    SCOPED_TRACE("world " + std::to_string(world.index));
    const PaintedMap map = paintedMap(world, painter);
    ASSERT_FALSE(map.rgb.empty());
    int seen = 0, standing_out = 0;
    // Every second pixel in both directions; x + 3 < width keeps the neighbour inside the row.
    for (int y = 0; y < map.height; y += 2)
      for (int x = 0; x + 3 < map.width; x += 2) {
        if (!map.open(x, y)) continue;
        ++seen;
        const std::uint8_t *a = map.at(x, y), *b = map.at(x + 3, y);
        for (int c = 0; c < 3; ++c)
          if (std::abs(a[c] - b[c]) > 30) {
            ++standing_out;
            break;
          }
      }
    ASSERT_GT(seen, 1000);
    EXPECT_GT(static_cast<double>(standing_out) / seen, 0.01) << standing_out << " of " << seen;
  }
}

// Each world's open ground leaves room for white to stand out on it (snow's
// drifts, the snowfall, the HUD's figures): its mean lightness is below
// near-white; and its roads stand clearly apart from it in colour.
TEST(LevelMapPicture, OpenGroundIsNotNearWhiteAndRoadsStandApart) {
  constexpr double kLightestGround = 205.0;
  constexpr double kRoadApart = 80.0;
  ArtGen::cPainter painter("");
  painter.loadDefs(TestSupport::sourceDir() + "/data/art");
  for (const WorldConfig& world : config().worlds) {
    SCOPED_TRACE("world " + std::to_string(world.index));
    const PaintedMap map = paintedMap(world, painter);
    ASSERT_FALSE(map.rgb.empty());
    double ground[3] = {0.0, 0.0, 0.0}, road[3] = {0.0, 0.0, 0.0};
    int grounds = 0, roads = 0;
    for (int y = 0; y < map.height; y += 2)
      for (int x = 0; x < map.width; x += 2) {
        const std::uint8_t* pixel = map.at(x, y);
        if (map.open(x, y)) {
          for (int c = 0; c < 3; ++c) ground[c] += pixel[c];
          ++grounds;
        } else if (distanceToRoads(map.plan, Vector2(static_cast<Float>(x), static_cast<Float>(y))) < 18.0) {
          for (int c = 0; c < 3; ++c) road[c] += pixel[c];
          ++roads;
        }
      }
    ASSERT_GT(grounds, 1000);
    ASSERT_GT(roads, 1000);
    double apart = 0.0;
    for (int c = 0; c < 3; ++c) {
      ground[c] /= grounds;
      road[c] /= roads;
      // Sums the squared channel differences between the mean road colour and the mean ground
      // colour; the distance must exceed 80.
      apart += (road[c] - ground[c]) * (road[c] - ground[c]);
    }
    // The mean ground colour, cut to bytes, must have luma below 205.
    const std::uint8_t mean[3] = {static_cast<std::uint8_t>(ground[0]), static_cast<std::uint8_t>(ground[1]),
                                  static_cast<std::uint8_t>(ground[2])};
    EXPECT_LT(luma(mean), kLightestGround);
    EXPECT_GT(std::sqrt(apart), kRoadApart);
  }
}

}  // namespace
