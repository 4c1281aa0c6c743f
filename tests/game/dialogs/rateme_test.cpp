// The rate-me reminder: laid out anew at each showing with its never
// button, each answer's progress value, the stars a rating pays, and the
// widgets dropped when it hides.
#include "game/controls/dialogs/rateme.h"

#include "common_fixture.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// There are three buttons at x = 0, 50 and 100: left, right and never.
const char* kLayout = R"(<r bounding_box="400 100">
  <btnleft><button><out rect="0 0 40 40" position="0 0"/></button></btnleft>
  <btnright><button><out rect="0 0 40 40" position="50 0"/></button></btnright>
  <btnnever><button><out rect="0 0 40 40" position="100 0"/></button></btnnever>
</r>)";

class RateMe : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("game/rateme.xml", kLayout);
    start();
    m_progress->m_stars = 7;
  }
  // Both updates run because the answer may come on the press or on the release.
  Bool click(cRateMe& dialog, Float x) {
    m_pointer->press(x + 20.0f, 20.0f);
    Bool answered = dialog.update(0.0f);
    m_pointer->release();
    return dialog.update(0.0f) || answered;
  }
};

TEST_F(RateMe, EachAnswerKeepsItsValueAndHidesTheReminder) {
  struct Case {
    Float x;
    const char* key;
    Int value;
    Int stars;
  };
  // Left writes 1 to remindme_never_show and adds 200 stars, taking 7 to 207. Right writes 0 over
  // the preset 4 in remindme_missions_cond_3. Never writes 1 to remindme_never_show_by_no and
  // leaves the stars unchanged.
  const Case cases[] = {{0, "remindme_never_show", 1, 207},
                        {50, "remindme_missions_cond_3", 0, 7},
                        {100, "remindme_never_show_by_no", 1, 7}};
  for (const Case& c : cases) {
    // The profile is reset for each case so that no earlier answer's key carries over. The preset
    // of 4 makes right's 0 a visible change.
    m_progress->resetProfile();
    m_progress->m_stars = 7;
    m_progress->setInt("remindme_missions_cond_3", 4);
    cRateMe dialog;
    dialog.setVisible(true);
    EXPECT_TRUE(click(dialog, c.x)) << c.key;
    EXPECT_EQ(m_progress->getInt(c.key, -1), c.value) << c.key;
    EXPECT_EQ(m_progress->m_stars, c.stars) << c.key;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.getManager(), nullptr) << "hiding drops the widgets";
  }
}

TEST_F(RateMe, RatingPaysTwoHundredStarsOncePerPress) {
  cRateMe dialog;
  dialog.setVisible(true);
  EXPECT_TRUE(click(dialog, 0));
  EXPECT_EQ(m_progress->m_stars, 207);
  // Hidden, it answers nothing more.
  EXPECT_FALSE(click(dialog, 0));
  EXPECT_EQ(m_progress->m_stars, 207);
  // Showing it again lays it out anew, so a second rating adds another 200 stars: 207 + 200 = 407.
  dialog.setVisible(true);
  EXPECT_TRUE(click(dialog, 0));
  EXPECT_EQ(m_progress->m_stars, 407);
}

TEST_F(RateMe, EachShowingLaysItOutAgainWithItsNeverButton) {
  cRateMe dialog;
  // The layout is read only when the dialog is shown, not when it is built.
  EXPECT_FALSE(dialog.isLoaded());
  dialog.setVisible(true);
  ASSERT_NE(dialog.findWidget(cRateMe::kNever), nullptr);
  EXPECT_NE(dialog.findWidget(kDialogLeftButton), nullptr);
  EXPECT_TRUE(dialog.getLink().empty()) << "no rating link is configured";
}

}  // namespace
}  // namespace CommonGuiTest
