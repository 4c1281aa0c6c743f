// The world strip: which worlds show and how (open, locked, coming soon),
// the stars of each, the icons' scale by their distance from the middle,
// the pages, and what a tap, a tap on nothing and a swipe pick.
#include "missionselector/worldselector.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "common/gui/pagemarker.h"
#include "common/gui/slidepage.h"
#include "log_capture.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldsummary.h"
#include "selector_fixture.h"
#include "system/gfxfont.h"

namespace SelectorTest {
namespace {

// Named like the class under test, so the real class is reached as ::cWorldSelector; make()
// replaces any earlier strip, loads it and binds the frame helpers to it.
class cWorldSelector : public SelectorFixture {
 protected:
  ::cWorldSelector& make() {
    m_strip = std::make_unique<::cWorldSelector>(layout());
    m_strip->load();
    // The lambda captures this and reads m_strip at each call, so it always drives the strip of
    // the latest make().
    m_update = [this](Float dt) { return m_strip->update(dt); };
    return *m_strip;
  }

  std::unique_ptr<::cWorldSelector> m_strip;
  Update m_update;
};

TEST_F(cWorldSelector, ANewProfileShowsTheFirstWorldOpenAndTheSecondLockedOfThePlayableTwo) {
  start();
  ::cWorldSelector& strip = make();
  ASSERT_EQ(strip.icons().size(), 2u);  // the third world of the file is not offered
  EXPECT_EQ(strip.icons()[0]->m_state, cWorldIcon::kOpen);
  EXPECT_EQ(strip.icons()[1]->m_state, cWorldIcon::kLocked);
  // 0/70 is 14 missions times 5 stars; 0/8 is 2 times 4.
  EXPECT_EQ(strip.icons()[0]->stars().getText(), L"0/70");
  EXPECT_EQ(strip.icons()[1]->stars().getText(), L"0/8");
}

TEST_F(cWorldSelector, ShowsTheStarsEarnedAndOpensTheWorldsReached) {
  start();
  // The progress is set after start() and before make(), so load() reads these values.
  g_game_state->setInt("unlocked_worlds", 2);
  g_game_state->setInt("world_0_stars", 31);
  ::cWorldSelector& strip = make();
  EXPECT_EQ(strip.icons()[1]->m_state, cWorldIcon::kOpen);
  EXPECT_EQ(strip.icons()[0]->stars().getText(), L"31/70");
}

TEST_F(cWorldSelector, UnlockedWorldsBelowOneStillOpenTheFirstWorld) {
  start();
  // Each value, down to INT_MIN, must still leave exactly the first world open.
  for (const Int stored : {-3, -1, INT_MIN}) {
    g_game_state->setInt("unlocked_worlds", stored);
    ::cWorldSelector& strip = make();
    EXPECT_EQ(strip.icons()[0]->m_state, cWorldIcon::kOpen) << stored;
    EXPECT_EQ(strip.icons()[1]->m_state, cWorldIcon::kLocked) << stored;
  }
}

TEST_F(cWorldSelector, AWorldComingSoonIsShownSoEvenWhenReachedButNeverTheFirst) {
  start();
  g_game_state->setInt("unlocked_worlds", 2);
  // The expected state of the second icon follows isWorldComingSoon(1), so the test holds
  // whichever answer the game state gives; the first icon stays open either way.
  g_game_state->m_release_level = 0;
  g_game_state->m_coming_soon_variant = true;
  ::cWorldSelector& strip = make();
  EXPECT_EQ(strip.icons()[0]->m_state, cWorldIcon::kOpen);
  EXPECT_EQ(strip.icons()[1]->m_state,
            g_game_state->isWorldComingSoon(1) ? cWorldIcon::kComingSoon : cWorldIcon::kOpen);
}

// The scale is 1 - sin(distance / (half width + zero_scale)); at x 1112 the distance is 600, 600 /
// 712 is about 0.843 and the scale about 0.25. A zero_scale of 0 gives 1 at any distance.
TEST_F(cWorldSelector, AnIconShrinksWithItsDistanceFromTheMiddle) {
  struct Case {
    Float zero_scale;
    Float x;
    Float scale;
  };
  const Float half = 512.0f;
  const Case cases[] = {
      {200.0f, 512.0f, 1.0f},
      {200.0f, 1112.0f, 1.0f - std::sin(600.0f / (half + 200.0f))},
      {200.0f, 12.0f, 1.0f - std::sin(500.0f / (half + 200.0f))},
      {200.0f, 0.0f, 1.0f - std::sin(half / (half + 200.0f))},
      {0.0f, 1112.0f, 1.0f},
  };
  start();
  Engine::iXML* worlds = nullptr;
  Engine::iXML* world = nullptr;
  // One bare world with only an icon, handed straight to cWorldIcon with no further arguments.
  const std::string text = "<w><worlds><world><icon rect=\"0 0 320 320\"/></world></worlds></w>";
  Engine::cXML document(text.data(), static_cast<UInt>(text.size()));
  ASSERT_TRUE(document.getChild("worlds", worlds) && worlds->getChildAt(0, world, nullptr));
  for (const Case& c : cases) {
    cWorldIcon icon(world, c.zero_scale, nullptr, 0, 0);
    icon.setPosition(Vector2(c.x, 384.0f));
    EXPECT_FLOAT_EQ(icon.getScale(), c.scale) << c.zero_scale << " at " << c.x;
  }
}

TEST_F(cWorldSelector, DrawsOnePageCentredAndTheRestOfTheStripBesideIt) {
  start();
  ::cWorldSelector& strip = make();
  strip.draw();
  // Page 0 is centred at 512; the next icon sits icons_delta (600) to its right, at 1112.
  EXPECT_EQ(strip.icons()[0]->getPosition(), Vector2(512, 384));
  EXPECT_EQ(strip.icons()[1]->getPosition(), Vector2(1112, 384));
  EXPECT_FLOAT_EQ(strip.icons()[0]->getScale(), 1.0f);
  EXPECT_LT(strip.icons()[1]->getScale(), 1.0f);
  EXPECT_TRUE(strip.isPageMarkerShown());
  EXPECT_EQ(strip.pageMarker()->m_page_count, 2);
}

TEST_F(cWorldSelector, ATapOnAnOpenWorldPicksItAndRemembersItsPage) {
  start();
  // Set to 1 first, so the assertion shows the tap wrote world 0.
  g_game_state->m_world = 1;
  ::cWorldSelector& strip = make();
  strip.draw();
  // The press frame picks nothing; the pick comes on release.
  EXPECT_EQ(press(m_update, 520, 400), 0);
  EXPECT_EQ(release(m_update), 1);
  EXPECT_EQ(strip.getSelectedWorld(), 0);
  EXPECT_EQ(g_game_state->m_world, 0);
  EXPECT_EQ(g_game_state->getInt("last_selected_page", -1), 0);
}

TEST_F(cWorldSelector, TapsOnAGreyWorldOrOnEmptySpaceDoNothing) {
  LayoutOptions options;
  // Two icons a page, 420 apart, centre at 512 - 210 = 302 and 512 + 210 = 722.
  options.icons_per_page = "2";
  options.icons_delta = "420";
  start(options);
  ::cWorldSelector& strip = make();
  strip.draw();
  const Vector2 locked = strip.icons()[1]->getPosition();
  EXPECT_EQ(locked, Vector2(722, 384));
  // The locked icon, the gap between the icons, a point under the open icon at the page marker's
  // row, and a corner; an idle frame separates the taps.
  const Vector2 taps[] = {locked, Vector2(512, 384), Vector2(302, 700), Vector2(10, 10)};
  for (const Vector2& at : taps) {
    EXPECT_EQ(tap(m_update, at.x, at.y), 0) << at.x << " " << at.y;
    idle(m_update);
  }
  // After all the misses a tap on the open icon still picks.
  EXPECT_EQ(tap(m_update, 302, 384), 1);
}

TEST_F(cWorldSelector, ASwipePicksNothingAndTurnsThePage) {
  start();
  g_game_state->setInt("unlocked_worlds", 2);
  ::cWorldSelector& strip = make();
  strip.draw();
  // Six moves of 40 pixels drag 240 to the left, beyond the slider threshold of 100; then 30 idle
  // frames let the slide run.
  Int picked = press(m_update, 600, 400);
  for (Float x = 560; x >= 360; x -= 40) picked += move(m_update, x, 400);
  picked += release(m_update);
  for (Int i = 0; i < 30; ++i) picked += idle(m_update);
  EXPECT_EQ(picked, 0);
  EXPECT_EQ(strip.slidePage()->m_page, 1);
  // Still unset (-1 is the default read), so turning a page does not store it; only a pick does.
  EXPECT_EQ(g_game_state->getInt("last_selected_page", -1), -1);
}

TEST_F(cWorldSelector, OnePageOfTwoWorldsHasNoMarkerAndARememberedPageBeyondItOpensOnTheLast) {
  LayoutOptions options;
  options.icons_per_page = "2";
  start(options);
  // A remembered page beyond the only page; the strip is built here without make() so load()'s own
  // result is checked.
  g_game_state->setInt("last_selected_page", 1);
  ::cWorldSelector strip(layout());
  EXPECT_EQ(strip.load(), 0);
  EXPECT_EQ(strip.slidePage()->m_page_count, 1);
  EXPECT_FALSE(strip.isPageMarkerShown());
}

TEST_F(cWorldSelector, DivisorsFromTheDataBelowOneBecomeOne) {
  LayoutOptions options;
  // Both values clamp to 1; with one icon a page the two worlds make two pages, and only the
  // per-page value's log line is checked.
  options.icons_per_page = "0";
  options.icons_delta = "-5";
  start(options);
  Harness::cLogCapture log;
  ::cWorldSelector& strip = make();
  EXPECT_EQ(strip.getIconsPerPage(), 1);
  EXPECT_EQ(strip.getIconSpacing(), 1.0f);
  EXPECT_EQ(strip.slidePage()->m_page_count, 2);
  EXPECT_TRUE(
      log.saw("(WW) File 'missionselector/selectionmanager.xml': 'icons_per_page' = '0' is out of range [1, 8]."));
  strip.draw();
}

// A page of more icons than a screen shows, up to the largest Int whose
// page counts overflow, is logged with the file and the key, as is a number
// that does not read: the strip shows one world a page.
struct PerPageCase {
  const char* text;
  Int per_page;
  Int pages;
  Bool logged;
};

// Names each case by its text in the test output.
void PrintTo(const PerPageCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class cWorldSelectorPerPage : public cWorldSelector, public ::testing::WithParamInterface<PerPageCase> {};

TEST_P(cWorldSelectorPerPage, IconsAPageOutOfTheirRangeAreLoggedAndOneIsShown) {
  const PerPageCase& c = GetParam();
  LayoutOptions options;
  options.icons_per_page = c.text;
  start(options);
  Harness::cLogCapture log;
  ::cWorldSelector& strip = make();
  EXPECT_EQ(strip.getIconsPerPage(), c.per_page);
  EXPECT_EQ(strip.slidePage()->m_page_count, c.pages);
  EXPECT_EQ(log.saw(std::string("(WW) File 'missionselector/selectionmanager.xml': 'icons_per_page' = '") + c.text +
                    "' is out of range [1, 8]."),
            c.logged);
  strip.draw();
}

// INT_MAX, 9, INT_MIN, NaN and the empty string are all logged and fall back to one icon a page
// (two pages); 2 and 8 are in range and fit both worlds on one page.
INSTANTIATE_TEST_SUITE_P(Ranges, cWorldSelectorPerPage,
                         ::testing::Values(PerPageCase{"2147483647", 1, 2, true}, PerPageCase{"9", 1, 2, true},
                                           PerPageCase{"-2147483648", 1, 2, true}, PerPageCase{"NaN", 1, 2, true},
                                           PerPageCase{"", 1, 2, true}, PerPageCase{"2", 2, 1, false},
                                           PerPageCase{"8", 8, 1, false}));

TEST_F(cWorldSelector, WithoutItsElementTheStripUsesItsDefaultsAndWithoutWorldsItIsEmpty) {
  LayoutOptions options;
  // Without the element the spacing defaults to 200, so the second icon lands at 512 + 200 = 712.
  options.world_selector = false;
  start(options);
  ::cWorldSelector& strip = make();
  EXPECT_EQ(strip.icons().size(), 2u);
  EXPECT_EQ(strip.getIconSpacing(), 200.0f);
  strip.draw();
  EXPECT_EQ(strip.icons()[1]->getPosition(), Vector2(712, 384));

  // Only the services restart; the progress and the parsed layout stay, so the same layout now
  // meets a list with no worlds.
  m_services.writeData("game/worlds.xml", "<world_list/>");
  m_services.restart();
  ::cWorldSelector empty(layout());
  EXPECT_EQ(empty.load(), 0);
  EXPECT_TRUE(empty.icons().empty());
  empty.draw();
  // A tap on an empty strip picks nothing.
  EXPECT_EQ(tap([&](Float dt) { return empty.update(dt); }, 512, 384), 0);
}

// A world list that offers no world leaves the strip empty, and the strip,
// the first to read the list, says so with the file's name.
TEST_F(cWorldSelector, AListWithoutWorldsIsLoggedWithItsFile) {
  start();
  // The cases run in order; the file removed in the last one is never written back.
  const struct {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {{"the root alone", "<world_list game_over_color=\"0\"/>"},
               {"no world in the list", "<world_list><worlds/><cell cell_size=\"0\"/></world_list>"},
               {"no file", nullptr}};
  for (const auto& c : cases) {
    if (c.text)
      m_services.writeData("game/worlds.xml", c.text);
    else
      std::remove(m_services.dataPath("game/worlds.xml").c_str());
    m_services.restart();
    // The capture starts after the restart, so only the strip's load lines count.
    Harness::cLogCapture log;
    ::cWorldSelector strip(layout());
    strip.load();
    EXPECT_TRUE(strip.icons().empty()) << c.what;
    EXPECT_TRUE(log.saw("(EE) File 'game/worlds.xml' lists no worlds.")) << c.what;
  }
}

// Icons of no size (the numbers of the list all 0, or no icon) show nothing
// and take no tap: the strip names the file and the worlds.
TEST_F(cWorldSelector, AWorldWhoseIconHasNoSizeIsLoggedWithItsFile) {
  start();
  // World 0's icon has a rect of all zeros, world 1 has no icon element at all; both still get an
  // icon, as the assertion on the count shows.
  m_services.writeData("game/worlds.xml",
                       "<world_list><worlds><world path=\"game/world_0.xml\"><icon rect=\"0 0 0 0\" hotspot=\"0 0\"/>"
                       "</world><world path=\"game/world_1.xml\"/></worlds></world_list>");
  restart();
  // m_progress is the same object as g_game_state after restart().
  m_progress->setInt("unlocked_worlds", 2);
  Harness::cLogCapture log;
  ::cWorldSelector& strip = make();
  ASSERT_EQ(strip.icons().size(), 2u);
  for (Int world : {0, 1})
    EXPECT_TRUE(log.saw("(EE) File 'game/worlds.xml': world " + std::to_string(world) +
                        " has an icon of no size; it cannot be picked."))
        << world;
  strip.draw();
  // A tap at the centre, where world 0 sits, picks nothing.
  EXPECT_EQ(tap(m_update, 512, 384), 0);
}

TEST_F(cWorldSelector, UnlockAllOpensEveryWorldAndTheirFirstMissions) {
  start();
  ::cWorldSelector& strip = make();
  // Preset to 4 to show unlockAll() leaves an existing state alone.
  g_game_state->setInt("world_1_mission_3_state", 4);
  strip.unlockAll();
  // unlockAll() opens both playable worlds, writes state 1 for world 1's mission 29 and leaves
  // world 0's mission 30 unset.
  EXPECT_EQ(g_game_state->getInt("unlocked_worlds", 0), 2);
  EXPECT_EQ(strip.icons()[1]->m_state, cWorldIcon::kOpen);
  EXPECT_EQ(g_game_state->getInt("world_1_mission_29_state", 0), 1);
  EXPECT_EQ(g_game_state->getInt("world_1_mission_3_state", 0), 4);
  EXPECT_EQ(g_game_state->getInt("world_0_mission_30_state", 0), 0);
}

// The strip totals a world's stars as the battle reads each mission's
// rewards: a number beyond the Ints or a whole number in exponent form is
// the bound, a list with a value that is no number pays nothing; each is
// logged with the world's file.
TEST_F(cWorldSelector, TheStarsTotalReadsEachRewardAsTheBattleDoes) {
  // Each mission counts its first reward: two missions at the bound of 1e6 give 2000000, a
  // negative or unreadable value gives 0, and "5 3 1" twice gives 10.
  const struct {
    const char* money_finish;
    Int total;
    Bool logged;
  } cases[] = {{"2147483648 1 1", 2000000, true},
               {"1e9 1e9 1e9", 2000000, true},
               {"-5 1 1", 0, true},
               {"5 NaN 1", 0, true},
               {"5 3 1", 10, false}};
  // Each case gets its own file, written before start() so the services see all of them.
  const auto pathOf = [](std::size_t i) { return "game/world_summary_" + std::to_string(i) + ".xml"; };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string mission = std::string("<mission money_finish=\"") + cases[i].money_finish + "\"/>";
    m_services.writeData(pathOf(i), "<world>" + mission + mission + "</world>");
  }
  start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.money_finish);
    const std::string path = pathOf(i);
    // A fresh capture per case, so one case's log line cannot satisfy another.
    Harness::cLogCapture log;
    EXPECT_EQ(cWorldSummary::readFile(path).m_total_stars, c.total);
    EXPECT_EQ(
        log.saw("(WW) File '" + path + "': 'money_finish' = '" + c.money_finish + "' is out of range [0, 1e+06]."),
        c.logged);
  }
}

}  // namespace
}  // namespace SelectorTest
