// The next-mission dialog: the awards by grade, the four counts one after
// the other, a held pointer running them all at once, the ways on once the
// counts are done, the share buttons that never act, and a new result that
// starts the counting again.
#include "game/controls/dialogs/nextmission.h"

#include "common_fixture.h"
#include "system/gui/animatedtext.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// Buttons of 40 x 40 in a row, each at x = 50 x (its place); counters that
// take a second for a count.
const char* kLayout = R"(<n bounding_box="600 100">
  <btnleft><button><out rect="0 0 40 40" position="0 0"/></button></btnleft>
  <btnright><button><out rect="0 0 40 40" position="50 0"/></button></btnright>
  <btnmainmenu><button><out rect="0 0 40 40" position="100 0"/></button></btnmainmenu>
  <btnmissionselector><button><out rect="0 0 40 40" position="150 0"/></button></btnmissionselector>
  <btnfacebook><button><out rect="0 0 40 40" position="200 0"/></button></btnfacebook>
  <btntwitter><button><out rect="0 0 40 40" position="250 0"/></button></btntwitter>
  <award_bronse rect="0 0 8 8"/><award_silver rect="0 0 8 8"/><award_gold rect="0 0 8 8"/>
  <mission_number string="0" localized="0"/>
  <score_mission string="0" localized="0" speed="1"/>
  <score_world string="0" localized="0" speed="1"/>
  <stars_mission string="0" localized="0" speed="1"/>
  <statistic>
    <killed string="k" localized="0"/><killed_count string="0" localized="0" speed="1" position="300 300"/>
    <builded string="b" localized="0"/><builded_count string="0" localized="0" speed="1"/>
    <spended string="s" localized="0"/><spended_count string="0" localized="0" speed="1"/>
    <saved string="v" localized="0"/><saved_count string="0" localized="0" speed="1"/>
  </statistic>
</n>)";

// The callbacks push the integer tag they were given, so a test compares the exact sequence of
// actions that fired.
std::vector<Int> g_calls;
void record(void* user) { g_calls.push_back(static_cast<Int>(reinterpret_cast<std::intptr_t>(user))); }
void* tag(Int n) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(n)); }

// Each statistic gets a distinct value so that every counter's target can be told apart: kills 25,
// towers 6, money spent 300 and money left 120 feed the four phases in that order.
MissionResult battle() {
  MissionResult result;
  result.m_kills = 25;
  result.m_towers_built = 6;
  result.m_money_spent = 300;
  result.m_money_left = 120;
  result.m_score = 451;
  result.m_world_score = 900;
  result.m_stars_gained = 3;
  result.m_mission_number = 2;
  return result;
}

// The layout is written before start() so the dialog built next finds it. The callbacks are tagged
// 1 and 2 for left and right, and 101 and 102 for main menu and mission selection.
class NextMission : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("game/next_mission.xml", kLayout);
    start();
    g_calls.clear();
    m_dialog = std::make_unique<cNextMission>();
    m_dialog->setLeftCallback(&record, tag(1));
    m_dialog->setRightCallback(&record, tag(2));
    m_dialog->setMainMenuAction(&record, tag(101));
    m_dialog->setMissionSelectionAction(&record, tag(102));
  }
  // The dialog is destroyed before the common fixture's own teardown runs.
  void TearDown() override {
    m_dialog.reset();
    CommonFixture::TearDown();
  }
  // The press and the release each get an update, since a button may answer on either one.
  Bool click(Float x) {
    m_pointer->press(x + 20.0f, 20.0f);
    Bool clicked = m_dialog->update(0.0f);
    m_pointer->release();
    return m_dialog->update(0.0f) || clicked;
  }
  // The result of findWidget is used without a check, so the id must exist in kLayout.
  Bool shown(Int id) const { return m_dialog->findWidget(id)->isVisible(); }
  cAnimatedText& counter(Int id) const { return *dynamic_cast<cAnimatedText*>(m_dialog->findWidget(id)); }
  // The labels shown, as a bit per phase.
  Int labels() const {
    // A phase's label sits at kFirstStatistic + 2 × phase and its counter at the id just after it.
    // For example, labels 0 and 1 showing gives 0b0011.
    Int bits = 0;
    for (Int phase = 0; phase < cNextMission::kPhaseCount; ++phase)
      bits |= shown(cNextMission::kFirstStatistic + 2 * phase) << phase;
    return bits;
  }

  std::unique_ptr<cNextMission> m_dialog;
};

TEST_F(NextMission, ShowsOnlyTheAwardOfTheGrade) {
  struct Case {
    Int grade;
    Bool bronze, silver, gold;
  };
  // Grade 2 shows bronze, 3 silver and 4 gold. Grade 1 shows no award at all.
  const Case cases[] = {
      {2, true, false, false}, {3, false, true, false}, {4, false, false, true}, {1, false, false, false}};
  for (const Case& c : cases) {
    m_dialog->setResult(c.grade, battle());
    EXPECT_EQ(shown(cNextMission::kAwardBronze), c.bronze) << c.grade;
    EXPECT_EQ(shown(cNextMission::kAwardSilver), c.silver) << c.grade;
    EXPECT_EQ(shown(cNextMission::kAwardGold), c.gold) << c.grade;
  }
}

TEST_F(NextMission, TheMissionNumberJumpsAndTheScoresCount) {
  // The mission number is written at once as "2", straight from m_mission_number with nothing
  // added. The two scores and the stars only get targets to count towards.
  m_dialog->setResult(3, battle());
  EXPECT_EQ(counter(cNextMission::kMissionNumber).getText(), L"2");
  EXPECT_EQ(counter(cNextMission::kScoreMission).getTarget(), 451);
  EXPECT_FALSE(counter(cNextMission::kScoreMission).isFinished());
  EXPECT_EQ(counter(cNextMission::kScoreWorld).getTarget(), 900);
  EXPECT_EQ(counter(cNextMission::kStarsMission).getTarget(), 3);
}

TEST_F(NextMission, CountsTheFourValuesOneAfterTheOther) {
  m_dialog->setResult(3, battle());
  m_dialog->setVisible(true);
  EXPECT_EQ(labels(), 0);
  struct Step {
    Float dt;
    Int phase;
    Int labels;
  };
  // Each count takes a second. An update first looks at the counting, then
  // advances the counters: a phase starts on one update, ends on the update
  // that finds its counter done, and the next one starts on the update
  // after that.
  const Step steps[] = {{0.0f, 0, 0b0001}, {0.6f, 0, 0b0001}, {0.6f, 0, 0b0001}, {0.0f, 1, 0b0001}, {0.0f, 1, 0b0011},
                        {1.1f, 1, 0b0011}, {0.0f, 2, 0b0011}, {0.0f, 2, 0b0111}, {1.1f, 2, 0b0111}, {0.0f, 3, 0b0111},
                        {0.0f, 3, 0b1111}, {1.1f, 3, 0b1111}, {0.0f, 4, 0b1111}};
  Int n = 0;
  for (const Step& s : steps) {
    // Traced through the table: phase 0's one-second count receives 0.6 + 0.6 = 1.2 s over steps 1
    // and 2. Phase stays 0 after step 2 because that update checked before it advanced. Step 3
    // finds the count done and moves to phase 1, and step 4 shows label 1.
    m_dialog->update(s.dt);
    EXPECT_EQ(m_dialog->getPhase(), s.phase) << "step " << n;
    EXPECT_EQ(labels(), s.labels) << "step " << n;
    ++n;
  }
  // Once every phase has ended, the counters show their final values: kills 25 at +1 and money
  // left 120 at +7.
  EXPECT_EQ(counter(cNextMission::kFirstStatistic + 1).getText(), L"25");
  EXPECT_EQ(counter(cNextMission::kFirstStatistic + 7).getText(), L"120");
}

TEST_F(NextMission, AHeldPointerRunsEveryCountAtOnce) {
  m_dialog->setResult(3, battle());
  m_dialog->setVisible(true);
  // The point (500, 90) lies below every 40-pixel-high button, so the press acts only as a held
  // pointer and triggers no action.
  m_pointer->press(500, 90);
  m_dialog->update(0.0f);
  // A single update with the pointer held jumps straight past the last phase and shows all four
  // labels.
  EXPECT_EQ(m_dialog->getPhase(), cNextMission::kPhaseCount);
  EXPECT_EQ(labels(), 0b1111);
  // These are the targets in phase order, taken from battle().
  const Int values[] = {25, 6, 300, 120};
  for (Int phase = 0; phase < cNextMission::kPhaseCount; ++phase) {
    cAnimatedText& count = counter(cNextMission::kFirstStatistic + 2 * phase + 1);
    EXPECT_EQ(count.getTarget(), values[phase]);
    EXPECT_FALSE(count.isFinished()) << "all four count at the same time";
  }
}

TEST_F(NextMission, TheWaysOnActOnceTheCountsAreDoneAndClose) {
  m_dialog->setResult(3, battle());
  m_dialog->setVisible(true);
  // One update starts the counting, so the click below arrives while a phase is still running.
  m_dialog->update(0.0f);
  ASSERT_LT(m_dialog->getPhase(), cNextMission::kPhaseCount);
  // The press itself holds the pointer, which finishes the counts first.
  EXPECT_TRUE(click(150));
  // Only the mission selection button's tag, 102, fires.
  EXPECT_EQ(g_calls, std::vector<Int>{102});
  EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(NextMission, TheShareButtonsNeverActNorClose) {
  m_dialog->setResult(3, battle());
  m_dialog->setVisible(true);
  // The facebook button sits at 200 and the twitter button at 250. Each click is reported as
  // handled, yet no callback runs and the dialog stays visible.
  for (Float x : {200.0f, 250.0f}) {
    EXPECT_TRUE(click(x));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(m_dialog->isVisible());
  }
}

TEST_F(NextMission, RestartAndNextAnswerWhileCountingAndClose) {
  // Button 1 at x 0 and button 2 at x 50 are clicked right after showing, with no update before
  // the click, and each still answers and hides the dialog.
  for (Int button : {1, 2}) {
    m_dialog->setResult(3, battle());
    m_dialog->setVisible(true);
    g_calls.clear();
    EXPECT_TRUE(click(button == 1 ? 0.0f : 50.0f));
    EXPECT_EQ(g_calls, std::vector<Int>{button});
    EXPECT_FALSE(m_dialog->isVisible());
  }
}

TEST_F(NextMission, ANewResultCountsAgainFromNothing) {
  m_dialog->setResult(3, battle());
  m_dialog->setVisible(true);
  m_pointer->press(500, 90);
  m_dialog->update(0.0f);
  m_pointer->release();
  // The counts were finished by the held pointer. A new result puts the phase back to 0, hides the
  // labels and shows "0" on the counters again.
  m_dialog->setResult(4, battle());
  EXPECT_EQ(m_dialog->getPhase(), 0);
  EXPECT_EQ(labels(), 0);
  EXPECT_EQ(counter(cNextMission::kFirstStatistic + 1).getText(), L"0");
  EXPECT_EQ(counter(cNextMission::kScoreMission).getText(), L"0");
}

}  // namespace
}  // namespace CommonGuiTest
