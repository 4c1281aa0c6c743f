// The achievements dialog: one row per notification message in file order,
// bright for the messages the player was shown and dimmed for the rest, the
// message wrapped beside the image, and a dialog that nothing could close.
#include "mainmenu/achievements.h"

#include <gtest/gtest.h>

#include "common/gamestate.h"
#include "common/gui/notification.h"
#include "game_services.h"
#include "log_capture.h"
#include "mainmenu/achievement.h"
#include "system/gfxrenderer.h"
#include "system/gui/guilist.h"
#include "system/gui/guitext.h"
#include "test_pointer.h"

namespace {

// Fourteen items, each 400 wide, with a 60x60 image, an unlocalized title "t<i>" and a 300x50
// message; the tests check rows against these numbers.
std::string notifications() {
  std::string items;
  for (Int i = 0; i < 14; ++i)
    items += "<item width=\"400\"><image rect=\"0 0 60 60\"/><title localized=\"0\" string=\"t" + std::to_string(i) +
             "\"/><message localized=\"0\" size=\"300 50\"/></item>";
  return "<notifications><items>" + items + "</items></notifications>";
}

// A 640x560 autocentred dialog: a 40x40 close button (btnleft) at 580,20 and a list 540 wide with
// 96-high rows.
const char* const kLayout =
    "<achievements autocenter=\"1\" bounding_box=\"640 560\"><btnleft><button><out rect=\"0 0 40 40\" "
    "position=\"580 20\"/></button></btnleft><list position=\"40 90\" extents=\"540 420\" item_height=\"96\"/>"
    "</achievements>";

class cAchievements : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed screen gives a known centred origin: (1024-640)/2 = 192 and (768-560)/2 = 104.
    g_screen_width = 1024;
    g_screen_height = 768;
  }
  void TearDown() override {
    // The dialog goes before the state it was built on, and the global pointer is cleared before
    // that state is freed.
    m_dialog.reset();
    g_game_state = nullptr;
    m_progress.reset();
    gfxRenderer::destroyInstance();
  }
  void start(const char* layout = kLayout) {
    // A null layout leaves the dialog's layout unwritten; the notifications are always written.
    if (layout) m_services.writeData("mainmenu/achievements.xml", layout);
    m_services.writeData("common/notifications.xml", notifications());
    m_services.start();
    m_progress = std::make_unique<cGameState>();
    g_game_state = m_progress.get();
  }
  ::cAchievements& make(Int mask) {
    // The mask is stored before the dialog is built; the cases below show bit i lighting row i.
    g_game_state->setInt("notification_already_shown", mask);
    m_dialog = std::make_unique<::cAchievements>();
    m_dialog->setVisible(true);
    return *m_dialog;
  }
  // A row counts as bright only if every part has the colour 0xFFFFFFFF.
  Bool bright(UInt row) {
    auto* item = dynamic_cast<cAchievement*>(m_dialog->list()->getItem(row));
    for (const auto& part : item->parts())
      if (part->getColor() != 0xFFFFFFFFu) return false;
    return true;
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_progress;
  std::unique_ptr<::cAchievements> m_dialog;
};

TEST_F(cAchievements, ANewProfileShowsEveryMessageDimmedInFileOrder) {
  start();
  ::cAchievements& dialog = make(0);
  ASSERT_EQ(dialog.list()->getItemCount(), 14u);
  for (UInt i = 0; i < 14; ++i) {
    auto* row = dynamic_cast<cAchievement*>(dialog.list()->getItem(i));
    ASSERT_NE(row, nullptr);
    // Ids are one-based: row i has id i+1.
    EXPECT_EQ(row->getId(), static_cast<Int>(i) + 1);
    EXPECT_EQ(dynamic_cast<guiText*>(row->parts()[1].get())->getText(), L"t" + std::to_wstring(i));
    for (const auto& part : row->parts()) EXPECT_EQ(part->getColor(), cAchievement::kDimmed) << i;
  }
}

TEST_F(cAchievements, TheMessagesShownAreBright) {
  struct Case {
    Int mask;
    std::vector<UInt> bright;
  };
  const Case cases[] = {
      {1, {0}},
      {(1 << 5) | (1 << 9), {5, 9}},
      {16383, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  start();
  for (const Case& c : cases) {
    make(c.mask);
    for (UInt i = 0; i < 14; ++i) {
      const Bool expected = std::find(c.bright.begin(), c.bright.end(), i) != c.bright.end();
      EXPECT_EQ(bright(i), expected) << c.mask << " row " << i;
    }
  }
}

// The last achievement (13) is earned by earning the thirteen others, in
// any order, without being shown on its own.
TEST_F(cAchievements, EarningTheOtherThirteenEarnsTheLast) {
  start();
  cNotification* notice = g_game_state->getNotification();
  ASSERT_NE(notice, nullptr);
  // Shows 12 down to 1, leaving out 0, so two of the thirteen are still unshown; the order is
  // reversed to exercise the "any order".
  for (Int i = 12; i >= 1; --i) notice->show(i);
  notice->saveShownFlags();
  // A new dialog is built after each save so it reads the saved flags.
  m_dialog = std::make_unique<::cAchievements>();
  m_dialog->setVisible(true);
  EXPECT_FALSE(bright(13)) << "one is missing";
  notice->show(0);
  notice->saveShownFlags();
  m_dialog = std::make_unique<::cAchievements>();
  m_dialog->setVisible(true);
  for (UInt i = 0; i < 14; ++i) EXPECT_TRUE(bright(i)) << i;
}

TEST_F(cAchievements, TheMessageWrapsBesideTheImageWithinTheRow) {
  start();
  ::cAchievements& dialog = make(0);
  auto* row = dynamic_cast<cAchievement*>(dialog.list()->getItem(3));
  auto* message = dynamic_cast<guiText*>(row->parts()[2].get());
  // The width is the list's 540 less 1.2 times the 60-wide image: 540 - 72 = 468. The height is
  // the message's 50.
  EXPECT_FLOAT_EQ(message->getTextBox().x, 540.0f - 1.2f * 60.0f);
  EXPECT_FLOAT_EQ(message->getTextBox().y, 50.0f);
  EXPECT_EQ(row->parts()[0]->getOrigin(), row->getOrigin() + row->getPosition());
}

TEST_F(cAchievements, TheCloseButtonEndsTheDialog) {
  start();
  SystemTest::cTestPointer pointer;
  ::cAchievements& dialog = make(0);
  EXPECT_EQ(dialog.getOrigin(), Vector2(192, 104));
  // 792,144 lies inside the button's 580..620 by 20..60, offset by the origin. The press alone
  // does not end the dialog; the release does, with result 1.
  pointer.press(192 + 600, 104 + 40);
  EXPECT_FALSE(dialog.update(0.01f));
  pointer.release();
  EXPECT_TRUE(dialog.update(0.01f));
  EXPECT_EQ(dialog.getResult(), 1);
}

TEST_F(cAchievements, ADialogThatNothingCouldCloseClosesAtOnce) {
  start("<achievements/>");
  Harness::cLogCapture log;
  ::cAchievements& dialog = make(0);
  // The rows still come from the notifications file when the dialog has no layout.
  EXPECT_EQ(dialog.list()->getItemCount(), 14u);
  EXPECT_TRUE(dialog.update(0.01f));
  EXPECT_TRUE(log.saw("(EE) 'mainmenu/achievements.xml' gives the achievements no button that closes them; they "
                      "close."));
}

}  // namespace
