// The rules find what they are for: each case lays a tiny data set with one
// fault into a program folder of its own and expects the finding that names
// the rule, the file and the element; a case of sound data, that it finds
// none there.
#include <gtest/gtest.h>

#include <functional>

#include "checks.h"
#include "test_fonts.h"
#include "test_images.h"
#include "test_support.h"

namespace {

using DataCheck::cDataSet;
using DataCheck::cFindings;

// A sound mission the cases bend one piece at a time: road 0 runs level at y 400 from -48, off the
// left edge, to the base box at 950 400; road 9 starts at -48 100 and bends through 500 200 to the
// same end; one wave sends three enemies down road 0. Swapping its first point for 100 400 puts
// the start on the map (C12), and path_id 9 sends the wave down road 9 (C2).
const char* const kWorldOk =
    "<world><mission lives=\"20\" money_finish=\"5 3 2\"><background mask=\"game/maps/m.mask\">"
    "<background texture=\"game/maps/m.png\" rect=\"0 0 1024 768\" hotspot=\"0 0\"/>"
    "<pathes><path id=\"0\"><p point=\"-48 400\"/><p point=\"300 400\"/><p point=\"600 400\"/>"
    "<p point=\"950 400\"/></path><path id=\"9\"><p point=\"-48 100\"/><p point=\"500 200\"/>"
    "<p point=\"950 400\"/></path></pathes>"
    "<base><box texture=\"game/maps/m.png\" rect=\"0 0 8 8\" position=\"950 400\"/></base></background>"
    "<waves><wave><enemies><e enemy_id=\"0\" count=\"3\" path_id=\"0\" start_time=\"2\" delta_time=\"1\"/>"
    "</enemies></wave></waves></mission></world>";

// One fault and what must be found for it: the files to lay down, the check to run alone, and the
// rule, file and path fragment of the expected finding.
struct Case {
  const char* name;
  // Paths under the data folder with their contents, written after the shared base files so a case
  // can replace one of them.
  std::vector<std::pair<std::string, std::string>> files;
  std::function<void(const cDataSet&, cFindings&)> check;
  const char* rule;
  const char* file;
  // An empty fragment matches any path, as in the mask case, whose finding names no element.
  const char* path;  // a part of the element path
  // True expects the finding and false its absence, as for the tower that spares two enemy types.
  Bool refused = true;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// One world pointing at game/world_0.xml with 64 px cells, which makes the 1024 x 768 map 16
// columns by 12 rows, the 192 cells a mask holds.
std::string worlds() { return "<w><worlds><world path=\"game/world_0.xml\"/></worlds><cell cell_size=\"64\"/></w>"; }

// A HUD button covering 0..32 x 384..416 of the screen, where road 0 of
// kWorldOk comes in.
const char* const kHud =
    "<game><zoom zoom_in_factor=\"2\"/><btnback><button><out texture=\"gfx/a.png\" rect=\"0 0 32 32\" "
    "hotspot=\"16 16\" position=\"16 400\"/></button></btnback></game>";

// The mask with only the cell at column, row buildable.
std::string maskWith(int column, int row) {
  // One byte per cell, rows of 16, all unbuildable; cell (column, row) covers column*64..+64 by
  // row*64..+64. maskWith(0, 6) sets byte 96, the cell 0..64 x 384..448 meeting the HUD button;
  // maskWith(14, 6) sets byte 110, 896..960 x 384..448 around the base at 950 400; maskWith(0, 11)
  // sets byte 176, the bottom left corner.
  std::string mask(192, '\0');
  // Column must stay below 16 and row below 12, or the index runs past the 192 bytes.
  mask[static_cast<std::size_t>(row * 16 + column)] = '\1';
  return mask;
}

// A tower's marks: its rank mark 16 px square centred 32 px left of and
// 31 px above its point, as on the battlefield (where the zoom of a wide
// screen brings it under the price of "0 34").
const char* const kTowerMarks = "<healthbar><tower icon_rank_delta=\"-32 -31\"/></healthbar>";
// perk_bolt carries both rank pictures centred on their hotspots, 16 px for the battlefield mark
// and 24 px for the shop's three marks; its name matches the perk_bolt node of shopPage.
const char* const kPerks =
    "<perks_file><perks><perk name=\"perk_bolt\"><icon_rank texture=\"gfx/a.png\" rect=\"0 0 16 16\" "
    "hotspot=\"8 8\"/><icon_rank_medium texture=\"gfx/a.png\" rect=\"0 0 24 24\" hotspot=\"12 12\"/>"
    "</perk></perks></perks_file>";

// The tower panel with a left upgrade button whose price stands at offset.
std::string towerPanel(const std::string& offset) {
  // The button stands at -72 -82 from the tower's point, so offset "0 34" puts the price's point
  // at -72 -48, centred there since align is absent. The rank mark spans -40..-24 x -39..-23; on a
  // 1792 px screen the zoom is min(1792 / 1024, 2) = 1.75, scaling it to -70..-42 x
  // -68.25..-40.25, which the centred price reaches once it is wider than 4 px.
  return "<towerinfo><gui><btnupgrade_l><button><out texture=\"gfx/a.png\" rect=\"0 0 32 32\" hotspot=\"16 16\" "
         "position=\"-72 -82\"/></button><price font=\"fonts/f.fnt\" texture=\"gfx/a.png\" position=\"" +
         offset + "\"/></btnupgrade_l></gui></towerinfo>";
}

// A 64 px tower, and its panel's repair button below it (border_delta
// left, right, top, bottom).
const char* const kTowerArt =
    "<towers_file><towers><tower_a><bolt><platform texture=\"gfx/a.png\" rect=\"0 0 64 64\" hotspot=\"32 32\"/>"
    "</bolt></tower_a></towers></towers_file>";
// The repair button's 56 px picture is centred at -62 70 from the tower's point, covering -90..-34
// x 42..98.
const char* const kRepairPanel =
    "<towerinfo border_delta=\"120 120 144 124\"><gui><btnrepair><button><out texture=\"gfx/a.png\" "
    "rect=\"0 0 56 56\" hotspot=\"28 28\" position=\"-62 70\"/></button></btnrepair></gui></towerinfo>";

// A font of the digit 9 alone, 8 px wide and 16 high on gfx/a.png.
std::string digitFont() { return TestSupport::fontFile({{57, 57, 0}}, {{0, 0, 8, 16, 8}}, 32, 32); }

// The shop's first page with its 420 px panel at 40 150 and the root's level
// picture at the given height.
std::string shopPage(const std::string& root_y) {
  // For shopPage("510") the panel covers 40..460 x 150..570, and 56..444 x 166..554 inside its 16
  // px frame. The root's 88 px picture spans 96..184 x 466..554 and just fits, but the 24 px
  // medium rank marks, centred at x 116, 140 and 164 and y 510 + 54 = 564, reach down to 576 and
  // cross the frame.
  return "<shop><page_towers><pages><page rank_delta=\"0 54\"><background texture=\"gfx/a.png\" "
         "rect=\"0 0 420 420\" hotspot=\"0 0\" position=\"40 150\"/><towers><perk_bolt><button><out "
         "texture=\"gfx/a.png\" rect=\"0 0 88 88\" hotspot=\"44 44\" position=\"140 " +
         root_y + "\"/></button></perk_bolt></towers></page></pages></page_towers></shop>";
}

// Replaces only the first occurrence; when from is absent, find gives npos and
// std::string::replace throws std::out_of_range while the cases are built.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Each Case in the list below runs as a test of its own.
class DataRules : public ::testing::TestWithParam<Case> {};

// Lays out the base data and the case's files, runs the case's check alone, then looks for the
// expected finding among all it reported.
TEST_P(DataRules, NameTheFaultWithItsRuleFileAndElement) {
  const Case& c = GetParam();
  // A fresh program folder per case keeps one case's files out of the next.
  const std::string bin = TestSupport::freshDir("bin");
  // Base files every case shares: one string, ui.ok, that the text cases name; a 32 px picture all
  // case art points at; the 1024 x 768 map picture and an all-unbuildable 192-byte mask for
  // kWorldOk.
  TestSupport::writeFile(bin + "/data/sys/constants.xml", "<constants><game app_directory=\"orvcheck\"/></constants>");
  TestSupport::writeFile(bin + "/data/sys/strings.xml",
                         "<Strings><s><text>ui.ok</text><translation>OK</translation></s></Strings>");
  TestSupport::writeFile(bin + "/data/gfx/a.png", TestSupport::solidPng(32, 32));
  TestSupport::writeFile(bin + "/data/game/maps/m.png", TestSupport::solidPng(1024, 768));
  TestSupport::writeFile(bin + "/data/game/maps/m.mask", std::string(192, '\0'));
  // Case files come last and overwrite base files of the same name, such as the mask.
  for (const auto& [name, bytes] : c.files) TestSupport::writeFile(bin + "/data/" + name, bytes);
  // The second folder is created fresh and empty for each case.
  const cDataSet data(bin, TestSupport::freshDir("no_sources"));
  cFindings findings;
  c.check(data, findings);
  // A finding counts only with its error flag set, the exact rule and file, and a path containing
  // the case's fragment.
  bool found = false;
  for (const DataCheck::Finding& f : findings.all())
    found = found || (f.error && f.rule == c.rule && f.file == c.file && f.path.find(c.path) != std::string::npos);
  std::string all;
  // Every finding goes into the failure message, so a mismatch shows what was found instead.
  for (const DataCheck::Finding& f : findings.all()) all += cFindings::format(f) + "\n";
  // One comparison serves both kinds of case: found must equal refused.
  EXPECT_EQ(found, c.refused) << (c.refused ? "expected " : "did not expect ") << c.rule << " in " << c.file << " <"
                              << c.path << ">, found:\n"
                              << all;
}

// Test names come from Case::name, so each must be unique and made only of letters, digits or
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Faults, DataRules,
    ::testing::Values(
        Case{"RectOutsideItsPicture",
             {{"splash/splash.xml", "<s><picture texture=\"gfx/a.png\" rect=\"16 0 32 32\"/></s>"}},
             DataCheck::checkFiles,
             "F4",
             "splash/splash.xml",
             "picture[0]"},
        Case{"MissingTexture",
             {{"splash/splash.xml", "<s><picture texture=\"gfx/none.png\" rect=\"0 0 8 8\"/></s>"}},
             DataCheck::checkFiles,
             "F2",
             "splash/splash.xml",
             "picture[0]"},
        Case{"MaskOfTheWrongSize",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml", kWorldOk},
              {"game/maps/m.mask", std::string(100, '\1')}},
             DataCheck::checkFiles,
             "F8",
             "game/maps/m.mask",
             ""},
        Case{"RoadStartingOnTheMap",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml", replaced(kWorldOk, "<p point=\"-48 400\"/>", "<p point=\"100 400\"/>")}},
             DataCheck::checkWorlds,
             "C12",
             "game/world_0.xml",
             "path 0"},
        Case{"BuildableCellOnTheRoad",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml", kWorldOk},
              {"game/maps/m.mask", std::string(192, '\1')}},
             DataCheck::checkWorlds,
             "C13",
             "game/world_0.xml",
             "mission[0]"},
        Case{"BuildableCellUnderTheHud",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml", kWorldOk},
              {"game/game.xml", kHud},
              {"game/maps/m.mask", maskWith(0, 6)}},
             DataCheck::checkClearance,
             "C18",
             "game/world_0.xml",
             "cell 0,6"},
        Case{"BuildableCellOnTheBase",
             {{"game/worlds.xml", worlds()}, {"game/world_0.xml", kWorldOk}, {"game/maps/m.mask", maskWith(14, 6)}},
             DataCheck::checkClearance,
             "C18",
             "game/world_0.xml",
             "cell 14,6"},
        Case{"ExtraPlaceOnTheBase",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml",
               replaced(kWorldOk, "<pathes>",
                        "<extra_tower_places><place position=\"930 380\"/></extra_tower_places><pathes>")}},
             DataCheck::checkClearance,
             "C18",
             "game/world_0.xml",
             "place[0]"},
        Case{"MapObjectUnderTheHud",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml",
               replaced(kWorldOk, "<pathes>",
                        "<objectslist><proto texture=\"gfx/a.png\" rect=\"0 0 16 16\" hotspot=\"8 8\"/></objectslist>"
                        "<objects><o id=\"0\" position=\"24 380\"/></objects><pathes>")},
              {"game/game.xml", kHud}},
             DataCheck::checkClearance,
             "C18",
             "game/world_0.xml",
             "o[0]"},
        Case{"RoadComingIntoSightUnderTheHud",
             {{"game/worlds.xml", worlds()}, {"game/world_0.xml", kWorldOk}, {"game/game.xml", kHud}},
             DataCheck::checkClearance,
             "C18",
             "game/world_0.xml",
             "path[0]"},
        Case{"BuildableCellAtTheScreensCorner",
             {{"game/worlds.xml", worlds()},
              {"game/world_0.xml", kWorldOk},
              {"game/towers.xml", kTowerArt},
              {"game/towerinfo.xml", kRepairPanel},
              {"game/maps/m.mask", maskWith(0, 11)}},
             DataCheck::checkScreenEdges,
             "C21",
             "game/world_0.xml",
             "cell 0,11"},
        Case{
            "GroundUnitOnTheAirPath",
            {{"game/worlds.xml", worlds()}, {"game/world_0.xml", replaced(kWorldOk, "path_id=\"0\"", "path_id=\"9\"")}},
            DataCheck::checkWorlds,
            "C2",
            "game/world_0.xml",
            "waves[0]/wave[0]/enemies[0]/e[0]"},
        Case{"WrappedTextBoxOutsideItsDialog",
             {{"mainmenu/credits.xml",
               "<credits bounding_box=\"560 440\"><static><c_text font=\"fonts/f.fnt\" texture=\"gfx/a.png\" "
               "string=\"ui.ok\" position=\"280 100\" align=\"0\" multiline=\"1\" size=\"480 300\"/></static>"
               "</credits>"}},
             DataCheck::checkStrings,
             "S7",
             "mainmenu/credits.xml",
             "c_text[0]"},
        Case{"UnknownStringKey",
             {{"splash/splash.xml", "<s><title font=\"fonts/f.fnt\" texture=\"gfx/a.png\" string=\"no.key\"/></s>"}},
             DataCheck::checkStrings,
             "S1",
             "splash/splash.xml",
             "title[0]"},
        Case{"MacroLeftUnbaked",
             {{"splash/splash.xml", "<s><logo sprite=\"ui.logo\"/></s>"}},
             DataCheck::checkLayouts,
             "C16",
             "splash/splash.xml",
             "logo[0]"},
        Case{"ColourOfSixDigits",
             {{"common/fadeeffect.xml", "<f><sprite color=\"000000\"/></f>"}},
             DataCheck::checkLayouts,
             "C14",
             "common/fadeeffect.xml",
             "sprite[0]"},
        Case{"MoreWorldIconsAPageThanTheGameShows",
             {{"missionselector/selectionmanager.xml",
               "<s><world_selector icons_per_page=\"9\" icons_delta=\"420\"/></s>"}},
             DataCheck::checkLayouts,
             "C14",
             "missionselector/selectionmanager.xml",
             "world_selector[0]"},
        Case{"TowerSlowTurningUnitsBack",
             {{"game/towers_hierarchy.xml",
               "<h><towers><tower_a tower_name=\"bolt\" price=\"60 40 60\" price_shop=\"0 4 6\" health=\"1 1 1\""
               " attack_speed=\"1 1 1\" attack_radius=\"150 150 150\" experience=\"1 2 3\" slow=\"-1 -1 -1\"/>"
               "</towers></h>"}},
             DataCheck::checkTowers,
             "C8",
             "game/towers_hierarchy.xml",
             "tower_a/bolt"},
        Case{"TowerWithoutAttackRadius",
             {{"game/towers_hierarchy.xml",
               "<h><towers><tower_a tower_name=\"bolt\" price=\"60 40 60\" price_shop=\"0 4 6\" health=\"1 1 1\""
               " attack_speed=\"1 1 1\" experience=\"1 2 3\"/></towers></h>"}},
             DataCheck::checkTowers,
             "C8",
             "game/towers_hierarchy.xml",
             "tower_a/bolt"},
        Case{"TowerWithAShortShopPriceList",
             {{"game/towers_hierarchy.xml",
               "<h><towers><tower_a tower_name=\"bolt\" price=\"60 40 60\" price_shop=\"0 4\" health=\"1 1 1\""
               " attack_speed=\"1 1 1\" attack_radius=\"150 150 150\" experience=\"1 2 3\"/></towers></h>"}},
             DataCheck::checkTowers,
             "C8",
             "game/towers_hierarchy.xml",
             "tower_a/bolt"},
        Case{"TowerHittingNoEnemyType",
             {{"game/towers_hierarchy.xml",
               "<h><towers><tower_a tower_name=\"bolt\" price=\"60 40 60\" price_shop=\"0 4 6\" health=\"1 1 1\""
               " attack_speed=\"1 1 1\" attack_radius=\"150 150 150\" experience=\"1 2 3\""
               " hit_coefficient=\"1 1 1 0 0 0 0 0 0\"><node tower_name=\"zap\" price=\"60 40 60\""
               " price_shop=\"8 10 12\" health=\"1 1 1\" attack_speed=\"1 1 1\" attack_radius=\"150 150 150\""
               " experience=\"4 5 6\" hit_coefficient=\"0 0 0\"/></tower_a></towers></h>"}},
             DataCheck::checkTowers,
             "C8",
             "game/towers_hierarchy.xml",
             "tower_a/bolt/zap"},
        Case{"TowerSparingTwoEnemyTypes",
             {{"game/towers_hierarchy.xml",
               "<h><towers><tower_a tower_name=\"bolt\" price=\"60 40 60\" price_shop=\"0 4 6\" health=\"1 1 1\""
               " attack_speed=\"1 1 1\" attack_radius=\"150 150 150\" experience=\"1 2 3\""
               " hit_coefficient=\"0 0\"/></towers></h>"}},
             DataCheck::checkTowers,
             "C8",
             "game/towers_hierarchy.xml",
             "tower_a/bolt",
             false},
        Case{"MixedTagsInAnIndexedList",
             {{"common/tooltip.xml", "<t><tips><tip text=\"ui.ok\"/><hint text=\"ui.ok\"/></tips></t>"}},
             DataCheck::checkLayouts,
             "C10",
             "common/tooltip.xml",
             "tips[0]"},
        Case{"UpgradePriceOnTheTowersRankMark",
             {{"game/towerinfo.xml", towerPanel("0 34")},
              {"game/game.xml", kHud},
              {"game/healthbar.xml", kTowerMarks},
              {"common/perks.xml", kPerks},
              {"fonts/f.fnt", digitFont()}},
             DataCheck::checkPanelClearance,
             "C19",
             "game/towerinfo.xml",
             "btnupgrade_l[0]/price[0]"},
        Case{"ShopRankMarkOnTheTreePanelsFrame",
             {{"shop/shop.xml", shopPage("510")}, {"common/perks.xml", kPerks}},
             DataCheck::checkPanelClearance,
             "C19",
             "shop/shop.xml",
             "perk_bolt[0]"},
        Case{"WorldScoreRunningIntoItsLabel",
             {{"game/next_mission.xml",
               "<next_mission bounding_box=\"600 520\"><static><e_world font=\"fonts/f.fnt\" texture=\"gfx/a.png\" "
               "string=\"ui.ok\" position=\"360 84\" align=\"1\"/></static><score_world font=\"fonts/f.fnt\" "
               "texture=\"gfx/a.png\" position=\"400 80\" align=\"2\"/></next_mission>"},
              {"fonts/f.fnt", digitFont()}},
             DataCheck::checkTextClearance,
             "C22",
             "game/next_mission.xml",
             "e_world[0]"},
        Case{"PausedBannerUnderThePauseHint",
             {{"game/game.xml",
               "<game><btnpause><button><out texture=\"gfx/a.png\" rect=\"0 0 32 32\" anchor=\"2\" "
               "position=\"108 44\"/></button></btnpause><btnpausetitle font=\"fonts/f.fnt\" texture=\"gfx/a.png\" "
               "anchor=\"7\" position=\"0 120\" string=\"ui.ok\"/></game>"},
              {"common/tooltip.xml",
               "<t><background><background_dn arrow_delta=\"24\"><middle texture=\"gfx/a.png\" rect=\"0 0 32 32\" "
               "hotspot=\"0 84\"/></background_dn></background><tips><tip text=\"ui.ok\" width=\"600\"/></tips></t>"},
              {"fonts/f.fnt", digitFont()}},
             DataCheck::checkTextClearance,
             "C23",
             "game/game.xml",
             "btnpausetitle[0]"},
        Case{"BulletThatNeverArrives",
             {{"game/bullets.xml", "<b><bolt speed=\"640 0 720\"/></b>"}},
             DataCheck::checkUnits,
             "C3",
             "game/bullets.xml",
             "bolt[0]"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
