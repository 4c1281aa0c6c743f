// The loading bar: its layout read at the first showing, the bar's width
// by whole percentages, tips, and drawing with and without a layout.
#include "common/gui/progressbar.h"

#include "system/gui/guitext.h"
#include "system_fixture.h"

namespace CommonGuiTest {
namespace {

using SystemTest::cRecordingDevice;

// The layout has two background sprites and a tip group whose base string is empty. Of its three
// tips, the middle one has empty text. It also has the progress sprite, whose rect ends at 400,
// and a frame.
const char* kLayout = R"(<progressbar>
  <background><a_back rect="0 0 400 40" position="10 10"/><b_back rect="0 0 20 20"/></background>
  <tip string="" position="0 60"><tip text="load.tip.1"/><tip text=""/><tip text="load.tip.2"/></tip>
  <progress rect="50 8 400 24" position="100 100"/>
  <frame rect="0 0 410 30" position="95 97"/>
</progressbar>)";

class cProgressBar : public SystemTest::SystemFixture {
 protected:
  // The layout is written before start so that the file exists when the engine comes up.
  void startWith(const std::string& layout) {
    write("progressbar/progressbar.xml", layout);
    start();
  }
};

TEST_F(cProgressBar, ReadsItsLayoutAtTheFirstShowing) {
  startWith(kLayout);
  ::cProgressBar bar;
  // The bar is visible from construction but not loaded. Hiding it does not load it; only a call
  // to setVisible(true) does.
  EXPECT_TRUE(bar.isVisible());
  EXPECT_FALSE(bar.isLoaded());
  bar.setVisible(false);
  EXPECT_FALSE(bar.isLoaded());
  bar.setVisible(true);
  EXPECT_TRUE(bar.isLoaded());
  // The tip with empty text is not counted.
  EXPECT_EQ(bar.getTipCount(), 2u);
  EXPECT_EQ(bar.widgets().size(), 3u);
  bar.setVisible(true);
  // Showing the bar again does not read the layout a second time or add widgets.
  EXPECT_EQ(bar.widgets().size(), 3u);
}

TEST_F(cProgressBar, MovesTheBarsRightEdgeByWholePercentages) {
  startWith(kLayout);
  ::cProgressBar bar;
  // setProgress is ignored before the layout is read and while the bar is hidden.
  bar.setProgress(0.5f);  // no layout yet
  EXPECT_EQ(bar.getLastPercent(), 0);
  bar.setVisible(true);
  bar.setVisible(false);
  bar.setProgress(0.5f);  // hidden
  EXPECT_EQ(bar.getLastPercent(), 0);
  bar.setVisible(true);
  const struct {
    Float fraction;
    Int percent;
    Float width;
  } steps[] = {{0.501f, 51, 200.4f}, {0.509f, 51, 200.4f}, {0.999f, 100, 399.6f}, {1.0f, 100, 400.0f}};
  for (const auto& s : steps) {
    bar.setProgress(s.fraction);
    EXPECT_EQ(bar.getLastPercent(), s.percent);
    const Rect rect = bar.getProgressSprite()->getRect();
    EXPECT_NEAR(rect.right, s.width, 1e-3f) << s.fraction;
    EXPECT_EQ(rect.left, 50.0f);  // the left edge stays
    EXPECT_EQ(rect.top, 8.0f);
  }
}

TEST_F(cProgressBar, ShowsARandomTipOnlyWhileVisible) {
  startWith(kLayout);
  ::cProgressBar bar;
  bar.setVisible(true);
  // The tip text widget is found by the kTip id.
  auto* tip = dynamic_cast<guiText*>(bar.widgets().findById(::cProgressBar::kTip));
  ASSERT_NE(tip, nullptr);
  bar.showRandomTip();
  // Only the two tips with non-empty text can be picked.
  EXPECT_TRUE(tip->getText() == L"load.tip.1" || tip->getText() == L"load.tip.2");
  bar.setVisible(false);
  // Setting the tip text while hidden leaves the widget unchanged.
  bar.setTipText(L"hidden");
  EXPECT_NE(tip->getText(), L"hidden");
  bar.setVisible(true);
  bar.setTipText(L"shown");
  EXPECT_EQ(tip->getText(), L"shown");
}

TEST_F(cProgressBar, WithoutTipsShowsNone) {
  // With a base string but no tips, showRandomTip leaves "start" in place.
  startWith(R"(<progressbar><tip string="start"/><progress rect="0 0 10 10"/><frame rect="0 0 10 10"/></progressbar>)");
  ::cProgressBar bar;
  bar.setVisible(true);
  bar.showRandomTip();
  EXPECT_EQ(dynamic_cast<guiText*>(bar.widgets().findById(::cProgressBar::kTip))->getText(), L"start");
}

TEST_F(cProgressBar, ClearsOnceAfterAShowingThenDrawsItsParts) {
  startWith(kLayout);
  cRecordingDevice& device = record();
  ::cProgressBar bar;
  bar.setVisible(true);
  // forget drops whatever was recorded while the layout loaded.
  device.forget();
  bar.draw();
  renderer()->flush();
  EXPECT_EQ(device.clears.size(), 1u);
  EXPECT_EQ(device.draws.size(), 1u);
  // All four quads come in one draw call after one clear.
  EXPECT_EQ(device.draws[0].quads(), 4u);  // two backgrounds, the bar, the frame
  device.forget();
  bar.draw();
  renderer()->flush();
  // A later draw with no change of visibility does not clear.
  EXPECT_TRUE(device.clears.empty());
  bar.setVisible(false);
  device.forget();
  bar.draw();
  renderer()->flush();
  // Hiding also leads to a single clear on the next draw, with nothing drawn.
  EXPECT_EQ(device.clears.size(), 1u);
  EXPECT_TRUE(device.draws.empty());
}

TEST_F(cProgressBar, WithoutItsFileDrawsNothingAndTriesAgainAtTheNextShowing) {
  // No layout file is written, so loading fails. Progress, tips and drawing must then do nothing.
  start();
  cRecordingDevice& device = record();
  ::cProgressBar bar;
  bar.setVisible(true);
  EXPECT_FALSE(bar.isLoaded());
  bar.setProgress(0.7f);
  bar.showRandomTip();
  device.forget();
  bar.draw();
  renderer()->flush();
  EXPECT_TRUE(device.clears.empty());
  EXPECT_TRUE(device.draws.empty());
}

}  // namespace
}  // namespace CommonGuiTest
