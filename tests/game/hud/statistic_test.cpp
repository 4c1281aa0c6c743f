// The statistics panel: money and lives that glow with a "+" at their
// thresholds (held to their range), the wave counter and its place in the
// last wave, the offer opened by the buttons (which holds the battle), and a
// panel without its offer or without its file.
#include "game/controls/hud/statistic.h"

#include "game/controls/dialogs/getmoneylives.h"
#include "game/controls/hud/waveinfo.h"
#include "hud_fixture.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guimanager.h"

namespace HudTest {
namespace {

// Buttons of 40 x 40 at (0, 0) and (0, 50); the offer closes with its left
// button at (500, 500).
const char* kPanel = R"(<statistic money_threshold="50" lives_threshold_percent="0.3">
  <money string="0" localized="0" speed="0"/>
  <btnmoney><button><out rect="0 0 40 40" position="0 0"/></button></btnmoney>
  <lives string="0" localized="0" speed="0"/>
  <btnlives><button><out rect="0 0 40 40" position="0 50"/></button></btnlives>
  <wave string="0" localized="0" position="100 10" delta="5 7"/>
  %s
</statistic>)";
// Put in place of %s in kPanel by panel(true).
const char* kOffer = R"(<dialog_get_money_lives>
  <btnleft><button><out rect="0 0 40 40" position="500 500"/></button></btnleft></dialog_get_money_lives>)";

std::string panel(Bool offer) {
  std::string text = kPanel;
  // find locates the one %s, and 2 is its length; panel(false) leaves no offer element.
  text.replace(text.find("%s"), 2, offer ? kOffer : "");
  return text;
}

class Statistic : public HudFixture {
 protected:
  void start(const std::string& file) {
    write("game/statistic.xml", file);
    startHud();
    // With 20 starting lives, lives_threshold_percent 0.3 gives a lives threshold of 6.
    m_state->setInt("mission_lives_start", 20);
  }
  void tap(cStatistic& panel, Float x, Float y) {
    // Aimed at the centre of a 40 x 40 button; press and release are each followed by an update so
    // the panel sees both.
    m_pointer->press(x + 20.0f, y + 20.0f);
    panel.update(0.0f);
    m_pointer->release();
    panel.update(0.0f);
  }
};

TEST_F(Statistic, MoneyAndLivesGlowWithAPlusAtTheirThresholds) {
  start(panel(true));
  cStatistic stats;
  stats.setWave(1, 5);
  struct Case {
    Int money;
    Int lives;
    const wchar_t* money_text;
    const wchar_t* lives_text;
  };
  // A plus shows at or below the threshold: money 50 glows and 51 does not; lives 6 (0.3 of 20)
  // glows and 7 does not; 0 glows for both.
  const Case cases[] = {{50, 7, L"50+", L"7"}, {51, 6, L"51", L"6+"}, {0, 0, L"0+", L"0+"}, {900, 20, L"900", L"20"}};
  for (const Case& c : cases) {
    m_state->m_money = c.money;
    m_state->m_lives = c.lives;
    stats.update(0.0f);
    EXPECT_EQ(stats.getMoneyText()->getText(), c.money_text) << c.money;
    EXPECT_EQ(stats.getLivesText()->getText(), c.lives_text) << c.lives;
  }
}

TEST_F(Statistic, AMissionWithoutStartingLivesNeverGlows) {
  start(panel(true));
  // Unlike the threshold cases below, where 0 lives at a threshold of 0 glow, a mission starting
  // with 0 lives shows even 0 lives without a plus.
  m_state->setInt("mission_lives_start", 0);
  cStatistic stats;
  stats.setWave(1, 5);
  EXPECT_EQ(stats.getLivesAtStart(), 0);
  for (Int lives : {0, 3}) {
    m_state->m_lives = lives;
    stats.update(0.0f);
    EXPECT_EQ(stats.getLivesText()->getText(), std::to_wstring(lives));
  }
}

TEST_F(Statistic, ResetShowsTheProgressAtOnceWithoutAPlus) {
  start(panel(true));
  cStatistic stats;
  stats.setWave(1, 5);
  m_state->m_money = 10;
  // This update would show "10+"; reset must replace it with the new values at once.
  stats.update(0.0f);
  m_state->m_money = 200;
  m_state->m_lives = 20;
  stats.reset();
  EXPECT_EQ(stats.getMoneyText()->getText(), L"200");
  EXPECT_EQ(stats.getLivesText()->getText(), L"20");
}

TEST_F(Statistic, TheWaveCounterMovesByItsDeltaInTheLastWave) {
  start(panel(true));
  cStatistic stats;
  stats.setWave(9, 10);
  EXPECT_EQ(stats.getWaveInfo()->getText(), L"9/10");
  EXPECT_FALSE(stats.getWaveInfo()->isLastWave());
  stats.setWave(10, 10);
  EXPECT_EQ(stats.getWaveInfo()->getText(), L"10/10");
  EXPECT_TRUE(stats.getWaveInfo()->isLastWave());
}

TEST_F(Statistic, ItsButtonsOpenTheOfferWhichItsCloseButtonEnds) {
  start(panel(true));
  cStatistic stats;
  for (Float y : {0.0f, 50.0f}) {
    // Both buttons, at y 0 and y 50, open the same offer, and its left button at (500, 500) closes
    // it.
    tap(stats, 0, y);
    EXPECT_TRUE(stats.isDialogVisible()) << y;
    tap(stats, 500, 500);
    EXPECT_FALSE(stats.isDialogVisible()) << y;
  }
}

TEST_F(Statistic, WithoutTheOfferTheButtonsDoNothing) {
  start(panel(false));
  cStatistic stats;
  // panel(false) left the file without an offer, so no dialog is built and the money button's tap
  // finds none to open.
  EXPECT_EQ(stats.getDialog(), nullptr);
  tap(stats, 0, 0);
  EXPECT_FALSE(stats.isDialogVisible());
}

// A threshold out of its range (coins as a mission's start money, lives a
// share of the starting lives) keeps 0, named with the file and the key.
struct ThresholdCase {
  const char* money_threshold;
  const char* lives_threshold;
  Int money, lives;
  const wchar_t* money_text;
  const wchar_t* lives_text;
  Bool logged;
};

// Lets googletest name a failing case by its two thresholds.
void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.money_threshold << " " << c.lives_threshold; }

class StatisticThresholds : public Statistic, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(StatisticThresholds, OutOfTheirRangeAreLoggedAndKeepZero) {
  const ThresholdCase& c = GetParam();
  std::string file = panel(true);
  // The attribute pair as kPanel spells it, swapped whole for the case's values.
  const std::string sound = "money_threshold=\"50\" lives_threshold_percent=\"0.3\"";
  file.replace(file.find(sound), sound.size(),
               std::string("money_threshold=\"") + c.money_threshold + "\" lives_threshold_percent=\"" +
                   c.lives_threshold + "\"");
  start(file);
  cStatistic stats;
  stats.setWave(1, 5);
  m_state->m_money = c.money;
  m_state->m_lives = c.lives;
  stats.update(0.0f);
  EXPECT_EQ(stats.getMoneyText()->getText(), c.money_text);
  EXPECT_EQ(stats.getLivesText()->getText(), c.lives_text);
  EXPECT_EQ(logged(std::string("(WW) File 'game/statistic.xml': 'money_threshold' = '") + c.money_threshold +
                   "' is out of range [0, 1e+06]."),
            c.logged);
  EXPECT_EQ(logged(std::string("(WW) File 'game/statistic.xml': 'lives_threshold_percent' = '") + c.lives_threshold +
                   "' is out of range [0, 1]."),
            c.logged);
}

// 2147483648 exceeds both ranges and -1 falls below them, so both thresholds stay 0: money 1 and
// lives 7 get no plus, while 0 and 0 still glow. 1000001 and 1.5 are just past the bounds and keep
// 0 too, so 1000000 and 20 show bare. 1000000 and 1 are the bounds themselves, accepted without a
// warning, so 1000000 money and 20 of 20 lives glow.
INSTANTIATE_TEST_SUITE_P(Ranges, StatisticThresholds,
                         ::testing::Values(ThresholdCase{"2147483648", "2147483648", 1, 7, L"1", L"7", true},
                                           ThresholdCase{"-1", "-1", 0, 0, L"0+", L"0+", true},
                                           ThresholdCase{"1000001", "1.5", 1000000, 20, L"1000000", L"20", true},
                                           ThresholdCase{"1000000", "1", 1000000, 20, L"1000000+", L"20+", false}));

using StatisticWithoutFile = HudFixture;

TEST_F(StatisticWithoutFile, HasNoWidgetsAndNeverHoldsTheBattle) {
  startHud();
  cStatistic stats;
  // Without statistic.xml there are no widgets, and reset, setWave, update and draw still run
  // without opening the offer.
  EXPECT_TRUE(stats.getWidgets().empty());
  stats.reset();
  stats.setWave(1, 2);
  stats.update(0.1f);
  stats.draw();
  EXPECT_FALSE(stats.isDialogVisible());
}

}  // namespace
}  // namespace HudTest
