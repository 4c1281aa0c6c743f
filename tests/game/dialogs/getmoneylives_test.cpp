// The offer of lives and money for stars: what each offer pays and costs,
// an offer the stars do not cover, the counters, the captions, missing
// offers and offers out of range, and the close button.
#include "game/controls/dialogs/getmoneylives.h"

#include <climits>
#include <string>
#include <vector>

#include "common_fixture.h"
#include "log_capture.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// Offer buttons of 40 x 40, each at x = 50 x (its place); btn_money_2 is
// left out.
const char* kDialog = R"(<dialog_get_money_lives bounding_box="400 100">
  <lives_count string="0" localized="0" speed="1"/>
  <money_count string="0" localized="0" speed="1"/>
  <stars_count string="0" localized="0" speed="1"/>
  <btn_lives_0 from="30" to="5"><button><out rect="0 0 40 40" position="0 0"/></button>
    <caption string="x" localized="0"><to string="x" localized="0"/></caption></btn_lives_0>
  <btn_lives_1 from="10" to="2"><button><out rect="0 0 40 40" position="50 0"/></button></btn_lives_1>
  <btn_lives_2 from="-5" to="2"><button><out rect="0 0 40 40" position="100 0"/></button></btn_lives_2>
  <btn_money_0 from="5" to="100"><button><out rect="0 0 40 40" position="150 0"/></button></btn_money_0>
  <btn_money_1 from="0" to="1000000"><button><out rect="0 0 40 40" position="200 0"/></button></btn_money_1>
  <btnleft><button><out rect="0 0 40 40" position="300 0"/></button></btnleft>
</dialog_get_money_lives>)";

class GetMoneyLives : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    start();
    m_progress->m_stars = 50;
    m_progress->m_lives = 3;
    m_progress->m_money = 20;
    m_dialog = std::make_unique<cGetMoneyLives>(xml(kDialog));
    m_dialog->setVisible(true);
  }
  void TearDown() override {
    m_dialog.reset();
    CommonFixture::TearDown();
  }
  Bool click(Float x) {
    m_pointer->press(x + 20.0f, 20.0f);
    Bool closed = m_dialog->update(0.0f);
    m_pointer->release();
    return m_dialog->update(0.0f) || closed;
  }
  cAnimatedText& counter(Int id) const { return *dynamic_cast<cAnimatedText*>(m_dialog->findWidget(id)); }

  std::unique_ptr<cGetMoneyLives> m_dialog;
};

TEST_F(GetMoneyLives, EachOfferPaysItsAmountForItsStarsWhenTheyCoverIt) {
  struct Case {
    Int stars;
    Float x;
    Int money, stars_after, lives_after, money_after;
  };
  const Case cases[] = {
      {20, 0, 20, 20, 3, 20},                   // 30 stars for 5 lives: too few stars
      {50, 0, 20, 20, 8, 20},                   // 30 stars for 5 lives
      {30, 0, 20, 0, 8, 20},                    // exactly enough
      {50, 50, 20, 40, 5, 20},                  // 10 stars for 2 lives
      {50, 100, 20, 50, 3, 20},                 // a negative price is no offer
      {50, 150, 20, 45, 3, 120},                // 5 stars for 100 coins
      {50, 200, 20, 50, 3, 1000020},            // a million coins for nothing
      {50, 200, INT_MAX - 10, 50, 3, INT_MAX},  // the money stops at the largest number
      {50, 250, 20, 50, 3, 20},                 // the left-out offer: nothing there
  };
  for (const Case& c : cases) {
    m_progress->m_stars = c.stars;
    m_progress->m_lives = 3;
    m_progress->m_money = c.money;
    EXPECT_FALSE(click(c.x)) << c.x;
    EXPECT_EQ(m_progress->m_stars, c.stars_after) << c.x;
    EXPECT_EQ(m_progress->m_lives, c.lives_after) << c.x;
    EXPECT_EQ(m_progress->m_money, c.money_after) << c.x;
  }
}

TEST_F(GetMoneyLives, ShowingSetsTheCountersAtOnceAndAPurchaseCountsThem) {
  EXPECT_EQ(counter(cGetMoneyLives::kLivesCount).getText(), L"3");
  EXPECT_EQ(counter(cGetMoneyLives::kMoneyCount).getText(), L"20");
  EXPECT_EQ(counter(cGetMoneyLives::kStarsCount).getText(), L"50");
  click(0);
  EXPECT_EQ(counter(cGetMoneyLives::kLivesCount).getTarget(), 8);
  EXPECT_EQ(counter(cGetMoneyLives::kStarsCount).getTarget(), 20);
  EXPECT_FALSE(counter(cGetMoneyLives::kStarsCount).isFinished());
}

TEST_F(GetMoneyLives, AnOfferShowsItsPriceAndAmountAndOnlyGivenOffersExist) {
  auto* offer = dynamic_cast<guiButton*>(m_dialog->findWidget(cGetMoneyLives::kFirstLivesOffer));
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->getCaption(0)->getText(), L"30");
  EXPECT_EQ(offer->getCaption(1)->getText(), L"5");
  Int from = 0, to = 0;
  EXPECT_TRUE(m_dialog->getOffer(cGetMoneyLives::kFirstMoneyOffer, from, to));
  EXPECT_EQ(from, 5);
  EXPECT_EQ(to, 100);
  EXPECT_FALSE(m_dialog->getOffer(cGetMoneyLives::kFirstLivesOffer + 2, from, to));
  EXPECT_EQ(m_dialog->findWidget(cGetMoneyLives::kFirstLivesOffer + 2), nullptr);
  EXPECT_EQ(m_dialog->findWidget(cGetMoneyLives::kFirstMoneyOffer + 2), nullptr);
}

TEST_F(GetMoneyLives, TheCloseButtonReportsTheEnd) { EXPECT_TRUE(click(300)); }

// Stars up to a million, lives up to a thousand and coins up to a million:
// an offer with a number beyond its range, or no number, is named with the
// file and the key and left out.
TEST_F(GetMoneyLives, AnOfferWithANumberOutOfItsRangeIsLoggedAndLeftOut) {
  const std::string kOffers[][3] = {{"btn_lives_0", "1000001", "1"}, {"btn_lives_1", "1", "1001"},
                                    {"btn_lives_2", "1", "1000"},    {"btn_money_0", "1000000", "1000001"},
                                    {"btn_money_1", "NaN", "5"},     {"btn_money_2", "5", "2147483648"}};
  std::string text = "<dialog_get_money_lives>";
  for (const auto& offer : kOffers) text += "<" + offer[0] + " from=\"" + offer[1] + "\" to=\"" + offer[2] + "\"/>";
  Harness::cLogCapture log;
  Engine::iXML* element = xml(text + "</dialog_get_money_lives>");
  const cGetMoneyLives dialog(element);
  Int from = 0, to = 0;
  for (Int id = 0; id < cGetMoneyLives::kOffersPerKind; ++id) {
    EXPECT_EQ(dialog.getOffer(cGetMoneyLives::kFirstLivesOffer + id, from, to), id == 2) << id;
    EXPECT_FALSE(dialog.getOffer(cGetMoneyLives::kFirstMoneyOffer + id, from, to)) << id;
  }
  const std::string file = "(WW) File '" + element->getFileName() + "': ";
  const std::vector<std::string> lines = log.faults();
  EXPECT_EQ(lines, (std::vector<std::string>{file + "'from' = '1000001' is out of range [0, 1e+06].",
                                             file + "'to' = '1001' is out of range [0, 1000].",
                                             file + "'to' = '1000001' is out of range [0, 1e+06].",
                                             file + "'from' = 'NaN' is out of range [0, 1e+06].",
                                             file + "'to' = '2147483648' is out of range [0, 1e+06]."}));
}

}  // namespace
}  // namespace CommonGuiTest
