// The free stars: which rows the layout's actions give (any case), what a
// click on each does (a log line; the rating opens the reminder), paying a
// row once when its flag becomes set, rows whose flag was already set, and
// a dialog that nothing could close.
#include "shop/freestars.h"

#include "common/gui/ratemereminder.h"
#include "log_capture.h"
#include "shop_fixture.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"
#include "system/gui/guitext.h"

namespace ShopTest {
namespace {

// The battlefield's reminder as the free stars see it: shown on request;
// accepting it sets its flag and pays its own stars.
class cFakeRateMe : public cDialog {
 public:
  // An empty layout: a dialog without one would open as nothing.
  cFakeRateMe() : cDialog(static_cast<Engine::iXML*>(nullptr)) {}
  // Stands in for what accepting the rating does: it sets the flag the free stars dialog watches
  // and adds 200 stars of its own, so a test can tell those 200 apart from the 10 the dialog's
  // rating row pays on its next update.
  void accept() {
    g_game_state->setInt("remindme_never_show", 1);
    g_game_state->addStars(200);
    setVisible(false);
  }
};

// The fixture's name hides the dialog's class, so the dialog type is always written as
// ::cFreeStars inside it.
class cFreeStars : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // Rows whose action is the rating open whatever g_rate_me points to; pointing it at the fake
    // lets a test see the reminder become visible.
    g_rate_me = &m_rate_me;
  }
  void TearDown() override {
    // The dialog is destroyed before g_rate_me is cleared and before the fixture's own teardown
    // runs.
    m_dialog.reset();
    g_rate_me = nullptr;
    ShopFixture::TearDown();
  }
  ::cFreeStars& make() {
    // Each call replaces any earlier dialog, so a second call builds a new one from the flags
    // already stored. m_free reads m_dialog on every call, so tap and idle always drive the newest
    // dialog.
    m_dialog = std::make_unique<::cFreeStars>();
    m_dialog->setVisible(true);
    m_free = [this](Float dt) { return m_dialog->update(dt); };
    return *m_dialog;
  }
  guiButton* row(UInt index) { return dynamic_cast<guiButton*>(m_dialog->list()->getItem(index)); }
  Bool tapRow(UInt index) { return tap(m_free, hitRect(row(index))); }

  cFakeRateMe m_rate_me;
  std::unique_ptr<::cFreeStars> m_dialog;
  Update m_free;
};

TEST_F(cFreeStars, RecognisesActionsInAnyCaseAndLeavesOutTheRestWithAWarning) {
  start();
  Harness::cLogCapture log;
  ::cFreeStars& dialog = make();
  // The layout has six rows; the one with the unknown action is dropped with a warning, leaving
  // five whose ids run from kFirstRow to kFirstRow + 4.
  EXPECT_EQ(dialog.getActionCount(), 5u);
  ASSERT_EQ(dialog.list()->getItemCount(), 5u);
  EXPECT_EQ(row(0)->getId(), ::cFreeStars::kFirstRow);
  EXPECT_EQ(row(4)->getId(), ::cFreeStars::kFirstRow + 4);
  EXPECT_EQ(row(0)->getCaption(1)->getText(), L"10");
  EXPECT_NE(dialog.payingButton(101), nullptr);  // "RateMe"
  EXPECT_EQ(dialog.payingButton(102), nullptr);  // tapjoy never pays
  EXPECT_TRUE(log.saw("(WW) Unrecognized button action: bogus"));
}

TEST_F(cFreeStars, ActionsOnlyWriteToTheLogAndTheRatingOpensTheReminder) {
  start();
  make();
  Harness::cLogCapture log;
  // Every tap returns false, so no action row closes the dialog. Only the rating row makes the
  // reminder visible.
  EXPECT_FALSE(tapRow(1));
  EXPECT_TRUE(log.saw("--- Tapjoy ---"));
  EXPECT_FALSE(m_rate_me.isVisible());
  EXPECT_FALSE(tapRow(4));
  EXPECT_TRUE(log.saw("--- Facebook ---"));
  EXPECT_FALSE(tapRow(2));
  EXPECT_TRUE(log.saw("--- TellAFriend ---"));
  EXPECT_FALSE(tapRow(0));
  EXPECT_TRUE(log.saw("--- RateMe ---"));
  EXPECT_TRUE(m_rate_me.isVisible());
}

TEST_F(cFreeStars, AcceptingTheReminderPaysTheRatingRowOnceAndDisablesIt) {
  start();
  g_game_state->m_stars = 5;
  make();
  tapRow(0);
  Harness::cLogCapture log;
  // Worked: the player starts with 5 stars, and accepting adds 200 for 205. The next update sees
  // the flag and pays the row's 10 for 215, then disables the row and drops its paying button.
  // Later taps, and a new dialog made after the flag was set, pay nothing more.
  m_rate_me.accept();
  EXPECT_EQ(g_game_state->m_stars, 205);
  idle(m_free);
  EXPECT_EQ(g_game_state->m_stars, 215);
  EXPECT_TRUE(log.saw("(II) Stars added: 10"));
  EXPECT_FALSE(row(0)->isEnabled());
  EXPECT_EQ(m_dialog->payingButton(101), nullptr);
  idle(m_free);
  tapRow(0);
  EXPECT_EQ(g_game_state->m_stars, 215);

  make();
  EXPECT_FALSE(row(0)->isEnabled());
  for (Int i = 0; i < 3; ++i) idle(m_free);
  EXPECT_EQ(g_game_state->m_stars, 215);
}

TEST_F(cFreeStars, TellAFriendAndSubscribeKeepTheirStarsAndPayNothing) {
  start();
  g_game_state->m_stars = 1;
  make();
  // Making the dialog stores the two rows' star counts, 7 and 5, in the game state.
  EXPECT_EQ(g_game_state->getInt("tellafriend_stars", 0), 7);
  EXPECT_EQ(g_game_state->getInt("subscribe_stars", 0), 5);
  EXPECT_EQ(row(2)->getCaption(1)->getText(), L"7");
  g_game_state->setInt("is_tellafriend", 1);
  g_game_state->setInt("is_facebooked", 1);
  idle(m_free);
  // Setting both flags pays 0 for telling a friend and 3 for the Facebook row, so 1 becomes 4.
  // Rows 2 and 4 turn disabled, while row 3 stays enabled.
  EXPECT_EQ(g_game_state->m_stars, 1 + 0 + 3);
  EXPECT_FALSE(row(2)->isEnabled());
  EXPECT_FALSE(row(4)->isEnabled());
  EXPECT_TRUE(row(3)->isEnabled());
}

TEST_F(cFreeStars, TheMoneyCountsToThePlayersStarsAndTheCloseButtonEndsTheDialog) {
  start();
  g_game_state->m_stars = 30;
  ::cFreeStars& dialog = make();
  EXPECT_EQ(dialog.moneyText()->getText(), L"30");
  g_game_state->m_stars = 40;
  idle(m_free);
  // A later change of stars moves the counter's target to 40 rather than rewriting its text at
  // once.
  EXPECT_EQ(dialog.moneyText()->getTarget(), 40);
  auto* close = dynamic_cast<guiButton*>(dialog.findWidget(1));
  ASSERT_NE(close, nullptr);
  // Only the close button, id 1, makes the tap return true and end the dialog.
  EXPECT_TRUE(tap(m_free, hitRect(close)));
}

TEST_F(cFreeStars, ADialogThatNothingCouldCloseClosesAtOnce) {
  ShopData data;
  // The layout has rows but no list and no close button. The rows are dropped, leaving no actions,
  // and the first update returns true with an error logged, so the dialog cannot stay open.
  data.freestars_layout = "<freestars><get_buttons><row action=\"rateme\"/></get_buttons></freestars>";
  start(data);
  Harness::cLogCapture log;
  make();
  EXPECT_EQ(m_dialog->getActionCount(), 0u);
  EXPECT_TRUE(log.saw("(WW) 'shop/freestars.xml' has rows but no list; the rows are left out."));
  EXPECT_TRUE(idle(m_free));
  EXPECT_TRUE(log.saw("(EE) 'shop/freestars.xml' gives the free stars no button that closes them; they close."));
}

}  // namespace
}  // namespace ShopTest
