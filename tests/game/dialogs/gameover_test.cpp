// The game-over dialog: the mission number it shows, its actions, and the
// shop's button after which it stays open.
#include "game/controls/dialogs/gameover.h"

#include "common_fixture.h"
#include "system/gui/guitext.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// Each button is 40 x 40, placed at x = 0, 50, 100 and 150 on the same row, so click(x) presses
// the button's centre at x + 20, 20.
const char* kLayout = R"(<g bounding_box="400 100">
  <mission_number string="x" localized="0"/>
  <btnleft><button><out rect="0 0 40 40" position="0 0"/></button></btnleft>
  <btnright><button><out rect="0 0 40 40" position="50 0"/></button></btnright>
  <btnmainmenu><button><out rect="0 0 40 40" position="100 0"/></button></btnmainmenu>
  <btnmissionselector><button><out rect="0 0 40 40" position="150 0"/></button></btnmissionselector>
</g>)";

// The calls record the tag that tag() packed into the callback's void pointer, in the order the
// callbacks fire, so the test can see exactly which action ran and how often.
std::vector<Int> g_calls;
void record(void* user) { g_calls.push_back(static_cast<Int>(reinterpret_cast<std::intptr_t>(user))); }
void* tag(Int n) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(n)); }

class GameOver : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("game/game_over.xml", kLayout);
    start();
    g_calls.clear();
  }
  // A button may answer on the press or on the release, so both updates run and either result
  // counts.
  Bool click(cDialog& dialog, Float x) {
    m_pointer->press(x + 20.0f, 20.0f);
    Bool clicked = dialog.update(0.0f);
    m_pointer->release();
    return dialog.update(0.0f) || clicked;
  }
};

TEST_F(GameOver, EachButtonCallsItsActionAndTheShopLeavesItOpen) {
  struct Case {
    Float x;
    Int action;
    Bool stays_open;
  };
  // Each x is paired with the tag its button reports: left 1, right 2, main menu 101, mission
  // selection 102. Only the right button at 50 leaves the dialog visible.
  const Case cases[] = {{0, 1, false}, {50, 2, true}, {100, 101, false}, {150, 102, false}};
  for (const Case& c : cases) {
    cGameOver dialog;
    dialog.setLeftCallback(&record, tag(1));
    dialog.setRightCallback(&record, tag(2));
    dialog.setMainMenuAction(&record, tag(101));
    dialog.setMissionSelectionAction(&record, tag(102));
    dialog.setVisible(true);
    g_calls.clear();
    EXPECT_TRUE(click(dialog, c.x)) << c.x;
    EXPECT_EQ(g_calls, std::vector<Int>{c.action}) << c.x;
    EXPECT_EQ(dialog.isVisible(), c.stays_open) << c.x;
  }
}

TEST_F(GameOver, ShowsTheCurrentMissionCountedFromOne) {
  cGameOver dialog;
  // The stored mission 4 shows as "5", read when the dialog becomes visible.
  m_progress->m_mission = 4;
  dialog.setVisible(true);
  EXPECT_EQ(dynamic_cast<guiText*>(dialog.findWidget(cGameOver::kMissionNumber))->getText(), L"5");
}

}  // namespace
}  // namespace CommonGuiTest
