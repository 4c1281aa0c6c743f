// The game's readers on damaged copies of the data set's files: each copy is
// laid into the writable folder, where it wins over the pack, and a new
// player walks from the splash through the player's creation and the world
// strip into the first mission and on to the shop. Nothing crashes, the
// damage is logged with the file's name, and the walk still gets through
// (a world list whose world files no longer load stops at the grid; one
// without a world to show, at the strip). The balance run's greedy player
// meets damaged tower numbers in a whole battle.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "frontend_finder.h"
#include "game/game.h"
#include "game_harness.h"
#include "log_capture.h"
#include "reference_player.h"
#include "selection_finder.h"
#include "test_support.h"

namespace {

using Harness::cGameHarness;

// The staged (unpacked) copy of a data file, as the pack holds it.
std::string staged(const std::string& name) { return TestSupport::readFile(std::string(STAGE_DIR) + "/" + name); }

// Every number inside an attribute value replaced by `value` (the XML
// declaration's version and encoding kept).
std::string everyNumber(const std::string& text, const std::string& value) {
  static const std::regex attribute("=\"([^\"]*)\"");
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?");
  const std::size_t prolog = text.compare(0, 5, "<?xml") == 0 ? text.find("?>") + 2 : 0;
  std::string out = text.substr(0, prolog);
  auto last = text.cbegin() + static_cast<std::ptrdiff_t>(prolog);
  for (std::sregex_iterator it(last, text.cend(), attribute), end; it != end; ++it) {
    out.append(last, (*it)[1].first);
    out += std::regex_replace((*it)[1].str(), number, value);
    last = (*it)[1].second;
  }
  out.append(last, text.cend());
  return out;
}

// The top element alone, its attributes kept: every child cut away.
std::string cutToRoot(const std::string& text) {
  const std::size_t open = text.find('<', text.find("?>") + 2);
  std::size_t at = open;
  while (text.compare(at, 4, "<!--") == 0) at = text.find('<', text.find("-->", at) + 3);
  const std::size_t close = text.find('>', at);
  std::string root = text.substr(at, close - at);
  if (root.back() == '/') root.pop_back();
  return root + "/>";
}

struct Damage {
  const char* name;  // for the test's name
  const char* file;
  std::string (*damage)(const std::string&);
  // A line of the log that names the file.
  const char* logged;
  // False: the grid shows no mission to start.
  Bool reaches_battle;
  // The first wave is let in before the battle is left.
  Bool fights = false;
  // The tap on Play starts the battle: no damaged widget takes it and holds
  // the battle behind a dialog (a damaged place of the HUD's own buttons
  // may lay them over each other).
  Bool runs = false;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedData : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addSelectionFinders();
    BattleTest::addBattleFinders();
  }
};

TEST_P(DamagedData, IsLoggedWithItsFileAndTheGameStillPlays) {
  const Damage& c = GetParam();
  cGameHarness::Options options;
  options.files.emplace_back(c.file, c.damage(staged(c.file)));
  Harness::cLogCapture log;
  cGameHarness game(options);
  game.setFps(60.0f);
  game.frames(3);
  ASSERT_TRUE(game.toMainMenu());
  game.createPlayer("Mender");
  game.tap("btnplay");
  ASSERT_TRUE(game.waitFor([] { return getAppMode() == kModeSelection && getAppState() == kStateRunning; }));
  game.frames(1);
  // A list without worlds leaves nothing to tap.
  if (const std::optional<Rect> world = game.find("world:0")) game.tap(*world);
  game.frames(1);
  if (c.reaches_battle) {
    game.tap("mission:0");
    game.frames(2);
    ASSERT_EQ(getAppMode(), kModeBattlefield);
    ASSERT_NE(cGame::instance(), nullptr);
    game.frames(30);
    if (c.fights) {
      game.tap("hud#3");
      game.frames(300);
      if (c.runs) {
        EXPECT_FALSE(cGame::instance()->isPauseChecked());
        EXPECT_FALSE(cGame::instance()->isInputBlocked());
      }
    }
    ModeEntry entry;
    entry.m_sub_screen = kMissionSelector;
    getScreen(kModeSelection)->enter(entry);
    switchMode(kModeSelection, true);
    game.frames(2);
  }
  ASSERT_EQ(getAppMode(), kModeSelection);
  game.tap("btnshop");
  game.frames(2);
  EXPECT_EQ(getAppMode(), kModeShop);
  std::string faults;
  for (const std::string& line : log.faults()) faults += line + "\n";
  EXPECT_NE(faults.find(c.logged), std::string::npos) << "no line holds: " << c.logged << "\nlogged:\n" << faults;
}

std::string negative(const std::string& text) { return everyNumber(text, "-1"); }
std::string notANumber(const std::string& text) { return everyNumber(text, "NaN"); }
std::string zero(const std::string& text) { return everyNumber(text, "0"); }
std::string huge(const std::string& text) { return everyNumber(text, "1e9"); }
// Just beyond the Ints, on either side, and the largest.
std::string beyondInts(const std::string& text) { return everyNumber(text, "2147483648"); }
std::string belowInts(const std::string& text) { return everyNumber(text, "-2147483649"); }
std::string largestInts(const std::string& text) { return everyNumber(text, "2147483647"); }
// Every effect of the list runs as often as an Int counts.
std::string countlessRuns(const std::string& text) {
  static const std::regex loop("loop=\"[^\"]*\"");
  return std::regex_replace(text, loop, "loop=\"2147483647\"");
}
// The mission grid's own numbers (not its pictures') no number.
std::string gridNotANumber(const std::string& text) {
  static const std::regex grid("(icons_scheme|icons_padding|icons_delta|slider_speed|slider_threshold)=\"[^\"]*\"");
  return std::regex_replace(text, grid, "$1=\"NaN NaN\"");
}

// The world strip's number of icons a page at the largest Int.
std::string iconsPerPageLargest(const std::string& text) {
  static const std::regex per_page("icons_per_page=\"[^\"]*\"");
  return std::regex_replace(text, per_page, "icons_per_page=\"2147483647\"");
}

// Every number of one element (and its children) replaced by `value`.
std::string elementNumbers(const std::string& text, const std::string& tag, const std::string& value) {
  const std::size_t open = text.find("<" + tag);
  const std::size_t close = text.find("</" + tag + ">", open);
  return text.substr(0, open) + everyNumber(text.substr(open, close - open), value) + text.substr(close);
}
std::string playNotANumber(const std::string& text) { return elementNumbers(text, "btnplay", "NaN"); }
std::string playNegative(const std::string& text) { return elementNumbers(text, "btnplay", "-1"); }
// The soldier's numbers and its picture's, which the first wave brings.
std::string soldierHuge(const std::string& text) { return elementNumbers(text, "soldier", "1e9"); }
// The towers' own numbers and their guns'.
std::string towersArtNegative(const std::string& text) { return elementNumbers(text, "towers", "-1"); }
// Every number written in hexadecimal, which is no number to the readers.
std::string hexadecimal(const std::string& text) { return everyNumber(text, "0x10"); }
// Every list of the keys (a pattern) cut to its first value: "60 40 60" is
// "60".
std::string firstValuesOf(const std::string& text, const std::string& keys) {
  return std::regex_replace(text, std::regex(" (" + keys + ")=\"([^\" ]+) [^\"]*\""), " $1=\"$2\"");
}
std::string firstValues(const std::string& text) { return firstValuesOf(text, "[a-z_]+"); }
std::string firstPrices(const std::string& text) { return firstValuesOf(text, "price"); }
// Every element without its attack_speed.
std::string withoutAttackSpeed(const std::string& text) {
  return std::regex_replace(text, std::regex(" attack_speed=\"[^\"]*\""), "");
}
// Every list of the key (each node's, each gun's) made `value`.
std::string everyList(const std::string& text, const char* key, const char* value) {
  const std::regex list(std::string(" ") + key + "=\"[^\"]*\"");
  return std::regex_replace(text, list, std::string(" ") + key + "=\"" + value + "\"");
}
// The key's value "bolt" made "zap" wherever it is given.
std::string boltMadeZap(const std::string& text, const std::string& key) {
  return std::regex_replace(text, std::regex(" " + key + "=\"bolt\""), " " + key + "=\"zap\"");
}
// The Bolt Tower named after no art of game/towers.xml.
std::string boltUnnamed(const std::string& text) { return boltMadeZap(text, "tower_name"); }
// The towers' art under another tag than "towers".
std::string towersRenamed(const std::string& text) {
  return std::regex_replace(text, std::regex("<(/?)towers>"), "<$1tower_list>");
}
// The Bolt Tower's art without its guns.
std::string boltUnarmed(const std::string& text) {
  const std::size_t bolt = text.find("<bolt");
  const std::size_t open = text.find("<guns>", bolt);
  const std::size_t close = text.find("</guns>", open) + std::string("</guns>").size();
  return text.substr(0, open) + text.substr(close);
}
// The Bolt Tower's gun firing a bullet game/bullets.xml does not hold.
std::string boltBulletUnknown(const std::string& text) { return boltMadeZap(text, "bullet_name"); }
// Every gun turning 0 degrees a second.
std::string gunsNeverTurning(const std::string& text) { return everyList(text, "rotation_speed", "0"); }
// An element beside the tower types, first in child order.
std::string strayElement(const std::string& text) {
  return std::regex_replace(text, std::regex("(<towers [^>]*>)"), "$1<extra/>");
}

// Each list of a tag's children copied `times` over, the list kept once.
std::string childrenTimes(const std::string& text, const std::string& tag, int times) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t open = text.find("<" + tag + ">"); open != std::string::npos;
       open = text.find("<" + tag + ">", from)) {
    const std::size_t inner = open + tag.size() + 2;
    const std::size_t close = text.find("</" + tag + ">", inner);
    out += text.substr(from, inner - from);
    for (int i = 0; i < times; ++i) out += text.substr(inner, close - inner);
    from = close;
  }
  return out + text.substr(from);
}
// The first road of the first mission holding as many base points again as
// a path may hold: its first point repeated in front.
std::string roadPastItsPoints(const std::string& text) {
  const std::size_t road = text.find("<path ");
  const std::size_t first = text.find("<p ", road);
  const std::size_t end = text.find("/>", first) + 2;
  std::string points;
  for (int i = 0; i < 256; ++i) points += text.substr(first, end - first);
  return text.substr(0, first) + points + text.substr(first);
}
// Every unit type carrying nine times its cannons.
std::string cannonsNineTimes(const std::string& text) { return childrenTimes(text, "cannons", 9); }

INSTANTIATE_TEST_SUITE_P(
    Readers, DamagedData,
    ::testing::Values(
        Damage{"SplashSpeedsZero", "splash/splash.xml", zero, "'splash/splash.xml': 'speed_normal'", true},
        Damage{"SplashNaN", "splash/splash.xml", notANumber, "'splash/splash.xml': 'timeout'", true},
        Damage{"EnemiesNegative", "game/enemies.xml", negative, "'game/enemies.xml': 'kind' = '-1'", true},
        Damage{"EnemiesNaN", "game/enemies.xml", notANumber, "'game/enemies.xml': 'path_deviation' = 'NaN'", true},
        Damage{"BulletsHuge", "game/bullets.xml", huge, "'game/bullets.xml': 'power'", true},
        Damage{"TowersCut", "game/towers.xml", cutToRoot, "File 'game/towers.xml' holds no elements.", true},
        Damage{"TowersNaN", "game/towers.xml", notANumber, "'game/towers.xml': 'tower_max_test_radius'", true},
        Damage{"TowersArtNegative", "game/towers.xml", towersArtNegative, "'game/towers.xml': 'self_radius' = '-1'",
               true},
        Damage{"SoldierHuge", "game/enemies.xml", soldierHuge, "'game/enemies.xml': 'fps' = '1e9'", true, true, true},
        Damage{"MainMenuPlayNaN", "mainmenu/mainmenu.xml", playNotANumber,
               "'mainmenu/mainmenu.xml': 'rect' = 'NaN NaN NaN NaN'", true},
        Damage{"MainMenuPlayNegative", "mainmenu/mainmenu.xml", playNegative,
               "'mainmenu/mainmenu.xml': 'rect' = '-1 -1 -1 -1'", true},
        Damage{"SelectionStepNaN", "missionselector/selectionmanager.xml", gridNotANumber,
               "'missionselector/selectionmanager.xml': 'icons_padding'", true},
        Damage{"WorldsNegative", "game/worlds.xml", negative,
               "(EE) File 'game/worlds.xml': the world file 'game/world_-1.xml' holds no missions.", false},
        Damage{"WorldsCut", "game/worlds.xml", cutToRoot, "(EE) File 'game/worlds.xml' lists no worlds.", false},
        Damage{"WorldsZero", "game/worlds.xml", zero,
               "(EE) File 'game/worlds.xml': world 0 has an icon of no size; it cannot be picked.", false},
        Damage{"GameBeyondInts", "game/game.xml", beyondInts,
               "(WW) File 'game/game.xml': 'speed' = '2147483648' is out of range [0, 1000].", true, true},
        Damage{"GameBelowInts", "game/game.xml", belowInts,
               "(WW) File 'game/game.xml': 'speed' = '-2147483649' is out of range [0, 1000].", true, true},
        Damage{"HierarchyLargestInts", "game/towers_hierarchy.xml", largestInts,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'price' = '2147483647 2147483647 2147483647' is out of range",
               true, true, true},
        Damage{"EffectsCountlessRuns", "particles/particles.xml", countlessRuns,
               "(WW) File 'particles/particles.xml': 'loop' = '2147483647' is out of range [-1, 10].", true, true,
               true},
        Damage{"DissolvingsBeyondInts", "game/dissolvings.xml", beyondInts,
               "(WW) File 'game/dissolvings.xml': 'max_count' = '2147483648' is out of range [0, 500].", true, true,
               true},
        Damage{"ComplexityBeyondInts", "game/complexity.xml", beyondInts,
               "(WW) File 'game/complexity.xml': 'factor_health' = '2147483648' is out of range [-0.9, 9].", true, true,
               true},
        Damage{"ComplexityBelowInts", "game/complexity.xml", belowInts,
               "(WW) File 'game/complexity.xml': 'factor_hit_power' = '-2147483649' is out of range [-0.9, 9].", true,
               true, true},
        Damage{"StatisticBeyondInts", "game/statistic.xml", beyondInts,
               "(WW) File 'game/statistic.xml': 'money_threshold' = '2147483648' is out of range [0, 1e+06].", true,
               true, true},
        Damage{"EnemiesLargestInts", "game/enemies.xml", largestInts,
               "(WW) File 'game/enemies.xml': 'speed' = '2147483647' is out of range [20, 250].", true, true, true},
        Damage{"BulletsNaN", "game/bullets.xml", notANumber,
               "(WW) File 'game/bullets.xml': 'power' = 'NaN NaN NaN' is out of range [0, 100000].", true, true, true},
        Damage{"HierarchyBeyondInts", "game/towers_hierarchy.xml", beyondInts,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'price' = '2147483648 2147483648 2147483648' is out of range",
               true, true, true},
        Damage{"HierarchyNaN", "game/towers_hierarchy.xml", notANumber,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'price' = 'NaN NaN NaN' is out of range [1, 1e+06].", true,
               true, true},
        Damage{"HierarchyNegative", "game/towers_hierarchy.xml", negative,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'attack_speed' = '-1 -1 -1' is out of range [0.1, 10].", true,
               true, true},
        Damage{"HierarchyZero", "game/towers_hierarchy.xml", zero,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'attack_radius' = '0 0 0' is out of range [10, 1000].", true,
               true, true},
        Damage{"HierarchyHuge", "game/towers_hierarchy.xml", huge,
               "(WW) File 'game/towers_hierarchy.xml': tower 'lantern':"
               " 'slow_time' = '1e9 1e9 1e9' is out of range [0, 30].", true,
               true, true},
        Damage{"HierarchyHexadecimal", "game/towers_hierarchy.xml", hexadecimal,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'price' = '0x10 0x10 0x10' is out of range [1, 1e+06].", true,
               true, true},
        Damage{"HierarchyFirstValuesOnly", "game/towers_hierarchy.xml", firstValues,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt':"
               " 'attack_radius' = '140' gives 1 of 3 values.", true, true, true},
        Damage{"HierarchyWithoutAttackSpeed", "game/towers_hierarchy.xml", withoutAttackSpeed,
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt': 'attack_speed' is missing.", true, true, true},
        Damage{"HierarchyShopPricesOfTheFirstLevelOnly", "game/towers_hierarchy.xml",
               [](const std::string& t) { return firstValuesOf(t, "price_shop"); },
               "(WW) File 'game/towers_hierarchy.xml': tower 'bolt': 'price_shop' = '0' gives 1 of 3 values.", true},
        Damage{"HierarchyNameWithoutArt", "game/towers_hierarchy.xml", boltUnnamed,
               "(WW) File 'game/towers_hierarchy.xml': 'tower_name' = 'zap' has no art under 'tower_a' in "
               "'game/towers.xml': such a tower stands unseen and never fires.",
               true},
        Damage{"TowersArtUnderAnotherTag", "game/towers.xml", towersRenamed,
               "(WW) File 'game/towers.xml' holds no 'towers': no tower has art or guns, so none is seen or fires.",
               true},
        Damage{"TowersBoltWithoutGuns", "game/towers.xml", boltUnarmed,
               "(WW) File 'game/towers.xml': tower 'bolt' under 'tower_a' has no guns: it never fires.", true},
        Damage{"TowersBoltBulletUnknown", "game/towers.xml", boltBulletUnknown,
               "(WW) File 'game/towers.xml': tower 'bolt' under 'tower_a', gun 1: 'bullet_name' = 'zap' names no "
               "bullet in 'game/bullets.xml': no shot of it hurts.",
               true},
        Damage{"TowersGunsNeverTurning", "game/towers.xml", gunsNeverTurning,
               "(WW) File 'game/towers.xml': tower 'repeater' under 'tower_a', gun 2: 'rotation_speed' = '0' never "
               "turns the gun: it never fires.",
               true},
        Damage{"WorldRoadPastItsPoints", "game/world_0.xml", roadPastItsPoints,
               "(EE) File 'game/world_0.xml' is refused as damaged: mission 1 has 265 base points in a path, above "
               "the bound of 256.",
               false},
        Damage{"EnemiesCannonsNineTimes", "game/enemies.xml", cannonsNineTimes,
               "(EE) File 'game/enemies.xml': unit 'tank_light' is refused as damaged: it has 9 cannons, above the "
               "bound of 4.",
               true, true, true},
        Damage{"SelectionIconsPerPageLargest", "missionselector/selectionmanager.xml", iconsPerPageLargest,
               "(WW) File 'missionselector/selectionmanager.xml': 'icons_per_page' = '2147483647' is out of range "
               "[1, 8].",
               true}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The greedy player of the balance run on world 0's first two missions
// with the towers hierarchy's numbers damaged, against the same player on
// the data set's: a damaged price, or one a list leaves out, is never free,
// so it buys no more towers and upgrades, and its towers still fire, reach
// and hurt, and no slow turns a unit back, so it loses no more lives. An
// element beside the tower types shifts none of them, and hit coefficients
// that would leave a tower hitting no enemy type leave it none mute.
struct TowerDamage {
  const char* name;
  std::string (*damage)(const std::string&);
};

void PrintTo(const TowerDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagedTowerNumbers : public ::testing::TestWithParam<TowerDamage> {};

constexpr Int kMissionsPlayed = 2;

std::vector<Play::MissionOutcome> greedyFirstMissions(const cGameHarness::Options& options) {
  Play::cReferencePlayer player(0, Play::Style::Greedy, 1.0f, options);
  std::vector<Play::MissionOutcome> outcomes;
  for (Int mission = 0; mission < kMissionsPlayed; ++mission) outcomes.push_back(player.play(0, mission));
  return outcomes;
}

TEST_P(DamagedTowerNumbers, MakeNoTowerFreeMuteOrHarmless) {
  static const std::vector<Play::MissionOutcome> shipped = greedyFirstMissions(cGameHarness::Options());
  cGameHarness::Options options;
  const char* const file = "game/towers_hierarchy.xml";
  options.files.emplace_back(file, GetParam().damage(staged(file)));
  const std::vector<Play::MissionOutcome> damaged = greedyFirstMissions(options);
  for (std::size_t mission = 0; mission < shipped.size(); ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    ASSERT_TRUE(shipped[mission].won);
    EXPECT_TRUE(damaged[mission].won);
    EXPECT_LE(damaged[mission].towers + damaged[mission].upgrades,
              shipped[mission].towers + shipped[mission].upgrades);
    EXPECT_GE(damaged[mission].lives, shipped[mission].lives);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchy, DamagedTowerNumbers,
    ::testing::Values(
        TowerDamage{"PricesNaN", [](const std::string& t) { return everyList(t, "price", "NaN NaN NaN"); }},
        TowerDamage{"PricesNegative", [](const std::string& t) { return everyList(t, "price", "-60 -40 -60"); }},
        TowerDamage{"PricesHexadecimal", [](const std::string& t) { return everyList(t, "price", "0x10 0x10 0x10"); }},
        TowerDamage{"AttackSpeedZero", [](const std::string& t) { return everyList(t, "attack_speed", "0 0 0"); }},
        TowerDamage{"AttackSpeedEmpty", [](const std::string& t) { return everyList(t, "attack_speed", ""); }},
        TowerDamage{"AttackSpeedLeftOut", withoutAttackSpeed},
        TowerDamage{"PricesOfTheFirstLevelOnly", firstPrices},
        TowerDamage{"AttackRadiusZero", [](const std::string& t) { return everyList(t, "attack_radius", "0 0 0"); }},
        TowerDamage{"HitCoefficientsZero",
                    [](const std::string& t) { return everyList(t, "hit_coefficient", "0 0 0 0 0 0 0 0 0"); }},
        TowerDamage{"AnElementBesideTheTypes", strayElement},
        TowerDamage{"SlowBackwards", [](const std::string& t) { return everyList(t, "slow", "-5 -5 -5"); }},
        TowerDamage{"EveryNumberNaN", notANumber}),
    [](const ::testing::TestParamInfo<TowerDamage>& info) { return std::string(info.param.name); });

}  // namespace
