// The mission grid: icon positions across pages, states and numbers from
// the progress, the page and marker of the next mission, the texts above the
// grid, choosing by a click, a drag that never clicks, and a rebuild when the
// screen size changes.
#include "missionselector/missionselector.h"

#include <climits>
#include <string>

#include "common/gui/pagemarker.h"
#include "common/gui/slidepage.h"
#include "log_capture.h"
#include "missionselector/missionbutton.h"
#include "selector_fixture.h"
#include "system/gfxfont.h"
#include "system/gfxrenderer.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"

namespace SelectorTest {
namespace {

// The fixture takes the tested class's name, so the real type is written ::cMissionSelector
// throughout.
class cMissionSelector : public SelectorFixture {
 protected:
  ::cMissionSelector& make(Int world) {
    // Each call replaces the previous grid, so a loop of cases rebuilds the grid from the profile
    // as it stands at that moment.
    m_grid = std::make_unique<::cMissionSelector>(layout());
    m_grid->load(world);
    // The helpers tap, press, move, release and idle receive this callback and reach the grid
    // through it.
    m_update = [this](Float dt) { return m_grid->update(dt); };
    return *m_grid;
  }
  cMissionButton* button(Int mission) const {
    // Icon ids are the mission index plus one, so mission 0 is id 1; dynamic_cast gives null if
    // the found object is not a cMissionButton.
    return dynamic_cast<cMissionButton*>(m_grid->icons()->findById(mission + 1));
  }
  // Where the icon of a mission is on the screen now.
  Vector2 onScreen(Int mission) const { return button(mission)->getPosition() + button(mission)->getOrigin(); }
  // The tests below read index 0 as the world name, 1 as the stars line and 2 as the score line.
  WString text(UInt index) const { return dynamic_cast<guiText*>(m_grid->texts()->at(index))->getText(); }

  std::unique_ptr<::cMissionSelector> m_grid;
  // Calls through m_grid, so it is only used while a grid is made.
  Update m_update;
};

TEST_F(cMissionSelector, FourteenMissionsFillOnePageAndCentreTheLastTwoOnTheNext) {
  start();
  ::cMissionSelector& grid = make(0);
  ASSERT_EQ(grid.icons()->size(), 14u);
  EXPECT_EQ(grid.slidePage()->m_page_count, 2);
  EXPECT_EQ(grid.pageMarker()->m_page_count, 2);
  // Columns step 170 and rows step 160; page 1 lies one 1024-pixel page to the right and centres
  // its two icons in the middle columns, so 427 and 597 become 1451 and 1621.
  const Vector2 expected[14] = {
      {257, 264}, {427, 264}, {597, 264}, {767, 264},  // page 0, row 0
      {257, 424}, {427, 424}, {597, 424}, {767, 424},  // row 1
      {257, 584}, {427, 584}, {597, 584}, {767, 584},  // row 2
      // page 1: one row of two, placed as the first of two rows
      {1451, 344}, {1621, 344},
  };
  for (Int i = 0; i < 14; ++i) {
    EXPECT_EQ(button(i)->getPosition(), expected[i]) << "mission " << i;
    // Ids run from 1 to 14 in mission order, which matches button()'s mission + 1.
    EXPECT_EQ(button(i)->getId(), i + 1);
  }
}

TEST_F(cMissionSelector, ANewProfileOpensOnlyTheFirstMissionWithItsNumber) {
  start();
  make(0);
  EXPECT_EQ(button(0)->getState(), cMissionButton::kOpen);
  ASSERT_NE(button(0)->getNumber(), nullptr);
  // The number label shows the one-based mission index.
  EXPECT_EQ(button(0)->getNumber()->getText(), L"1");
  for (Int i = 1; i < 14; ++i) EXPECT_EQ(button(i)->getState(), cMissionButton::kLocked) << i;
  EXPECT_EQ(m_grid->slidePage()->m_page, 0);
  EXPECT_EQ(m_grid->pageMarker()->m_current_page, 0);
  EXPECT_EQ(text(0), L"Vale");
  EXPECT_EQ(text(1), L"Stars: 0/70");
  EXPECT_EQ(text(2), L"Score: 0 %s 100%");  // only %d and %% are replaced
}

TEST_F(cMissionSelector, TheGridOpensOnThePageOfTheNextMissionOfTheCurrentWorld) {
  start();
  // Missions 0 to 11 get states 2, 3 and 4 in turn, so mission 11 (11 % 3 = 2) stores 4, as
  // checked below.
  for (Int i = 0; i < 12; ++i) g_game_state->setInt(("world_0_mission_" + std::to_string(i) + "_state").c_str(), 2 + i % 3);
  // State 1 marks mission 12 as the next one, and mission 12 lies on page 1.
  g_game_state->setInt("world_0_mission_12_state", 1);
  g_game_state->setInt("world_0_stars", 44);
  g_game_state->setWorldScore(0, 12345);
  make(0);
  EXPECT_EQ(button(11)->getState(), 4);
  EXPECT_EQ(button(12)->getState(), cMissionButton::kOpen);
  EXPECT_EQ(m_grid->slidePage()->m_page, 1);
  EXPECT_EQ(m_grid->pageMarker()->m_current_page, 1);
  // Opening on page 1 shifts the icons by one page width, so mission 12 at 1451 shows at 1451 -
  // 1024 = 427.
  EXPECT_EQ(onScreen(12), Vector2(427, 344));
  EXPECT_EQ(text(1), L"Stars: 44/70");
  EXPECT_EQ(text(2), L"Score: 12345 %s 100%");
}

TEST_F(cMissionSelector, AnotherWorldOpensOnItsFirstPageWithoutMarker) {
  start();
  g_game_state->setInt("world_1_mission_0_state", 1);
  make(1);
  EXPECT_EQ(m_grid->icons()->size(), 2u);
  EXPECT_EQ(button(0)->getState(), cMissionButton::kOpen);  // from the progress only
  EXPECT_EQ(button(1)->getState(), cMissionButton::kLocked);
  EXPECT_EQ(m_grid->slidePage()->m_page, 0);
  EXPECT_EQ(m_grid->marker(), nullptr);
  EXPECT_EQ(text(0), L"Pass");
  EXPECT_EQ(text(1), L"Stars: 0/8");
}

TEST_F(cMissionSelector, TheFirstMissionOfAWorldReachedIsOpenEvenWithoutItsOwnState) {
  struct Case {
    Int unlocked_worlds;
    Int world;
    Int first;
  };
  // World 0's first mission opens even when unlocked_worlds is 0, while world 1's opens only once
  // unlocked_worlds reaches 2.
  const Case cases[] = {
      {1, 0, cMissionButton::kOpen},
      {0, 0, cMissionButton::kOpen},
      {1, 1, cMissionButton::kLocked},
      {2, 1, cMissionButton::kOpen},
  };
  start();
  // One start serves every case, and make rebuilds the grid after each new unlocked_worlds value.
  for (const Case& c : cases) {
    g_game_state->setInt("unlocked_worlds", c.unlocked_worlds);
    make(c.world);
    EXPECT_EQ(button(0)->getState(), c.first) << c.unlocked_worlds << " " << c.world;
    EXPECT_EQ(button(1)->getState(), cMissionButton::kLocked) << c.unlocked_worlds << " " << c.world;
  }
}

TEST_F(cMissionSelector, DamagedProgressIsClampedLoggedAndLeavesTheFirstMissionOpen) {
  struct Case {
    const char* key;
    Int stored;
    Int first;
  };
  // Negative stored states fall back to an open first mission, and oversized ones clamp to
  // kBestGrade.
  const Case cases[] = {
      {"world_1_mission_0_state", -1, cMissionButton::kOpen},
      {"world_1_mission_0_state", INT_MIN, cMissionButton::kOpen},
      {"world_1_mission_0_state", INT_MAX, cMissionButton::kBestGrade},
      {"world_1_mission_0_state", 1000000000, cMissionButton::kBestGrade},
  };
  start();
  g_game_state->setInt("unlocked_worlds", 2);
  for (const Case& c : cases) {
    g_game_state->setInt(c.key, c.stored);
    // A fresh capture for each case proves that each stored value logs its own warning naming the
    // key and the value.
    Harness::cLogCapture log;
    make(1);
    EXPECT_EQ(button(0)->getState(), c.first) << c.stored;
    EXPECT_TRUE(log.saw("(WW) Profile value '" + std::string(c.key) + "' = " + std::to_string(c.stored) +
                        " is out of range."))
        << c.stored;
  }
  // A negative world count is logged and written back clamped to 1, as the profile read that
  // follows shows.
  g_game_state->setInt("unlocked_worlds", -3);
  Harness::cLogCapture log;
  make(1);
  EXPECT_TRUE(log.saw("(WW) Profile value 'unlocked_worlds' = -3 is out of range."));
  EXPECT_EQ(g_game_state->getInt("unlocked_worlds", 0), 1);
}

TEST_F(cMissionSelector, AClickChoosesAnOpenOrWonMissionAndLockedOnesIgnoreIt) {
  start();
  g_game_state->setInt("world_0_mission_1_state", 3);
  make(0);
  const Vector2 locked = onScreen(2);
  // Mission 2 has no stored state, so a tap on it returns 0.
  EXPECT_EQ(tap(m_update, locked.x, locked.y), 0);
  const Vector2 won = onScreen(1);
  // The choice is reported on release, not on press, and it also sets m_mission.
  EXPECT_EQ(press(m_update, won.x, won.y), 0);
  EXPECT_EQ(release(m_update), 1);
  EXPECT_EQ(g_game_state->m_mission, 1);
  const Vector2 first = onScreen(0);
  // A tap 40 pixels right of and above the icon's centre still chooses it.
  EXPECT_EQ(tap(m_update, first.x + 40, first.y - 40), 1);
  EXPECT_EQ(g_game_state->m_mission, 0);
}

TEST_F(cMissionSelector, ADragOfAnyLengthCancelsTheClickItStarted) {
  // Even a one-pixel move counts as a drag.
  const Float drags[] = {1.0f, 30.0f, 90.0f, 300.0f};
  start();
  make(0);
  for (Float drag : drags) {
    const Vector2 first = onScreen(0);
    Int chosen = press(m_update, first.x, first.y);
    chosen += move(m_update, first.x + drag, first.y);
    // Moving back to the starting point does not restore the click.
    chosen += move(m_update, first.x, first.y);
    chosen += release(m_update);
    // Forty idle frames let any slide settle; the offset returns to 0, so no drag turns the page.
    for (Int i = 0; i < 40; ++i) chosen += idle(m_update);
    EXPECT_EQ(chosen, 0) << "drag " << drag;
    EXPECT_EQ(m_grid->slidePage()->m_offset, 0.0f);
  }
  // A plain tap afterwards still chooses, so the cancel ends with its own gesture.
  const Vector2 first = onScreen(0);
  EXPECT_EQ(tap(m_update, first.x, first.y), 1);
}

TEST_F(cMissionSelector, ASwipeTurnsToTheNextPageAndTheIconsFollow) {
  start();
  make(0);
  press(m_update, 800, 300);
  // A 400-pixel swipe to the left in 100-pixel steps, from 800 to 400.
  for (Float x = 700; x >= 400; x -= 100) move(m_update, x, 300);
  release(m_update);
  for (Int i = 0; i < 40; ++i) idle(m_update);
  EXPECT_EQ(m_grid->slidePage()->m_page, 1);
  EXPECT_EQ(m_grid->pageMarker()->m_current_page, 1);
  // The icons move with the page, so mission 12 shows where it does when the grid opens on page 1.
  EXPECT_EQ(onScreen(12), Vector2(427, 344));
}

TEST_F(cMissionSelector, AResizeRebuildsTheGridForTheNewScreen) {
  start();
  make(0);
  // The next draw rebuilds the grid for the new size; the flag is global, so the test clears it by
  // hand afterwards.
  g_screen_width = 1280;
  g_screen_height = 800;
  g_screen_size_changed = true;
  m_grid->draw();
  g_screen_size_changed = false;
  // The steps stay 170 and 160 while the grid recentres: mission 12 is at 385 + 170 + 1280 = 1835.
  EXPECT_EQ(button(0)->getPosition(), Vector2(385, 280));
  EXPECT_EQ(button(12)->getPosition(), Vector2(1835, 360));
  EXPECT_EQ(m_grid->slidePage()->m_page_width, 1280);
}

TEST_F(cMissionSelector, AWorldOutsideTheListGivesAnEmptyGridWithItsTexts) {
  start();
  // World 7 has no entry, so there are no icons and no pages, the name is empty and the stars line
  // reads 0/0.
  make(7);
  EXPECT_TRUE(m_grid->icons()->empty());
  EXPECT_EQ(m_grid->slidePage()->m_page_count, 0);
  EXPECT_EQ(text(0), L"");
  EXPECT_EQ(text(1), L"Stars: 0/0");
  m_grid->draw();
  // Drawing and a tap at the screen centre still work and choose nothing.
  EXPECT_EQ(tap(m_update, 512, 384), 0);
}

TEST_F(cMissionSelector, AColumnOrRowCountBelowOneBecomesOne) {
  LayoutOptions options;
  // This asks for 0 columns and -2 rows; both become 1, so world 1's two missions take one page
  // each.
  options.icons_scheme = "0 -2";
  start(options);
  Harness::cLogCapture log;
  make(1);
  EXPECT_EQ(m_grid->getScheme().x, 1);
  EXPECT_EQ(m_grid->getScheme().y, 1);
  EXPECT_EQ(m_grid->slidePage()->m_page_count, 2);
  // Mission 1 sits one page width to the right of the centre column.
  EXPECT_EQ(button(1)->getPosition(), Vector2(512 + 1024, 424));
  EXPECT_TRUE(log.saw("(WW) 'missionselector/selectionmanager.xml': mission_selector icons_scheme 0 -2 has a number "
                      "below 1; 1 is used."));
}

// Runs the same check once for each damaged icons_padding value.
class cMissionSelectorDamagedStep : public cMissionSelector, public ::testing::WithParamInterface<const char*> {};

TEST_P(cMissionSelectorDamagedStep, SpreadsTheGridOverTheScreen) {
  LayoutOptions options;
  options.icons_padding = GetParam();
  start(options);
  Harness::cLogCapture log;
  make(0);
  // Four columns over 1024 pixels, three rows over 768.
  EXPECT_NEAR(onScreen(1).x - onScreen(0).x, 1024.0f / 5.0f, 1.0f);
  EXPECT_NEAR(onScreen(4).y - onScreen(0).y, 768.0f / 4.0f, 1.0f);
  // The test only needs one logged fault to start with the file-and-key warning; other warnings
  // may be logged as well.
  Bool named = false;
  for (const std::string& line : log.faults())
    named = named || line.find("(WW) File 'missionselector/selectionmanager.xml': 'icons_padding'") == 0;
  EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Steps, cMissionSelectorDamagedStep,
                         ::testing::Values("NaN NaN", "-1 -1", "0 0", "1e9 1e9", "-2147483649 2147483648"));

TEST_F(cMissionSelector, WithoutItsElementTheGridIsSkipped) {
  LayoutOptions options;
  // Without the mission_selector element no slide page is made, draw still runs, and a tap where
  // mission 0 would be chooses nothing.
  options.mission_selector = false;
  start(options);
  make(0);
  EXPECT_EQ(m_grid->slidePage(), nullptr);
  m_grid->draw();
  EXPECT_EQ(tap(m_update, 257, 264), 0);
}

}  // namespace
}  // namespace SelectorTest
