// The pause menu: the world and mission it names, the actions its buttons
// call, and the buttons after which it stays open (shop and options).
#include "game/controls/dialogs/ingamemenu.h"

#include "common_fixture.h"
#include "system/gui/guitext.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// Buttons of 40 x 40 in a row, each at x = 50 x (its number); the box
// has no centring.
const char* kMenu = R"(<m bounding_box="400 100">
  <info_world_name string="x" localized="0"/><info_mission_nr string="x" localized="0"/>
  <btnleft><button><out rect="0 0 40 40" position="0 0"/></button></btnleft>
  <btnright><button><out rect="0 0 40 40" position="50 0"/></button></btnright>
  <btnrestart><button><out rect="0 0 40 40" position="100 0"/></button></btnrestart>
  <btnmission><button><out rect="0 0 40 40" position="150 0"/></button></btnmission>
  <btnshop><button><out rect="0 0 40 40" position="200 0"/></button></btnshop>
  <btnoptions><button><out rect="0 0 40 40" position="250 0"/></button></btnoptions>
</m>)";

std::vector<Int> g_calls;
void record(void* user) { g_calls.push_back(static_cast<Int>(reinterpret_cast<std::intptr_t>(user))); }
void* tag(Int n) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(n)); }

// Each button records its own number: its id, or 1 and 2 for left and right.
void recordEveryAction(cInGameMenu& menu) {
  menu.setLeftCallback(&record, tag(1));
  menu.setRightCallback(&record, tag(2));
  menu.setRestartAction(&record, tag(102));
  menu.setMissionSelectionAction(&record, tag(103));
  menu.setShopAction(&record, tag(104));
  menu.setOptionsAction(&record, tag(105));
}

class InGameMenu : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("game/in_game_menu.xml", layout());
    start();
    g_calls.clear();
  }
  virtual std::string layout() const { return kMenu; }
  Bool click(cDialog& dialog, Float x) {
    m_pointer->press(x + 20.0f, 20.0f);
    Bool clicked = dialog.update(0.0f);
    m_pointer->release();
    return dialog.update(0.0f) || clicked;
  }
};

TEST_F(InGameMenu, EachButtonCallsItsActionAndOnlyShopAndOptionsLeaveItOpen) {
  struct Case {
    Float x;
    Int action;
    Bool stays_open;
  };
  const Case cases[] = {{0, 1, false},     {50, 2, false},   {100, 102, false},
                        {150, 103, false}, {200, 104, true}, {250, 105, true}};
  for (const Case& c : cases) {
    cInGameMenu menu;
    recordEveryAction(menu);
    menu.setVisible(true);
    g_calls.clear();
    EXPECT_TRUE(click(menu, c.x)) << c.x;
    EXPECT_EQ(g_calls, std::vector<Int>{c.action}) << c.x;
    EXPECT_EQ(menu.isVisible(), c.stays_open) << c.x;
  }
}

TEST_F(InGameMenu, AButtonWithoutAnActionStillClosesIt) {
  cInGameMenu menu;
  menu.setVisible(true);
  EXPECT_TRUE(click(menu, 100));
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(InGameMenu, NamesTheWorldAndTheMissionFromOne) {
  cInGameMenu menu;
  menu.setMissionInfo(L"world.vale", 6);
  EXPECT_EQ(dynamic_cast<guiText*>(menu.findWidget(cInGameMenu::kWorldName))->getText(), L"world.vale");
  EXPECT_EQ(dynamic_cast<guiText*>(menu.findWidget(cInGameMenu::kMissionNumber))->getText(), L"7");
}

// The same menu with more statics than their ids: its layout is refused,
// and the menu opens as nothing. No button of it takes a click where its
// panel is missing, so none restarts the mission where Resume belongs.
class RefusedInGameMenu : public InGameMenu {
 protected:
  std::string layout() const override {
    std::string statics;
    for (Int i = 0; i <= kDialogMaxStatics; ++i) statics += R"(<p rect="0 0 10 10"/>)";
    std::string refused = kMenu;
    return refused.insert(refused.find('>') + 1, "<static>" + statics + "</static>");
  }
};

TEST_F(RefusedInGameMenu, NoButtonTakesAClick) {
  cInGameMenu menu;
  recordEveryAction(menu);
  menu.setVisible(true);
  std::vector<Float> answered;
  for (const Float x : {0.0f, 50.0f, 100.0f, 150.0f, 200.0f, 250.0f})
    if (click(menu, x)) answered.push_back(x);
  EXPECT_EQ(answered, std::vector<Float>{});
  EXPECT_EQ(g_calls, std::vector<Int>{});
}

}  // namespace
}  // namespace CommonGuiTest
