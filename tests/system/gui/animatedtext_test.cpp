// Counting texts: counting to a value over the speed, up and down, the
// shown value rounded up, and the pulse around the text.
#include "system/gui/animatedtext.h"

#include "widget_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

class cAnimatedText : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    start();
  }
  // Builds a counter from the "money" element inside a hud, with only the speed varying between
  // tests.
  std::unique_ptr<::cAnimatedText> counter(const std::string& speed) {
    return std::make_unique<::cAnimatedText>(
        1, xml("<hud><money " + font() + " localized=\"0\" align=\"1\" speed=\"" + speed + "\"/></hud>"), "money");
  }
};

// The speed is the time a count takes. Going from 10 to 20 in 0.5 s is 20 a second, so 0.25 s
// shows 15. Later updates hold at the target.
TEST_F(cAnimatedText, CountsToANewValueOverItsSpeed) {
  auto text = counter("0.5");
  text->setValue(10, true);
  EXPECT_EQ(text->getText(), L"10");
  text->setValue(20, false);
  EXPECT_FALSE(text->isFinished());
  text->update(0.25f);
  EXPECT_EQ(text->getText(), L"15");
  text->update(0.25f);
  EXPECT_EQ(text->getText(), L"20");
  EXPECT_TRUE(text->isFinished());
  text->update(1.0f);
  EXPECT_EQ(text->getText(), L"20");
}

TEST_F(cAnimatedText, CountsDownFromTheValueOnDisplay) {
  auto text = counter("1");
  text->setValue(20, false);
  // Counting up from 0 to 20 in 1 s is 20 a second, so 0.52 s reaches 10.4.
  text->update(0.52f);
  EXPECT_EQ(text->getText(), L"11");  // 10.4 shown rounded up
  text->setValue(5, false);
  // (5 - 11) a second: 10.4 - 3 = 7.4.
  text->update(0.5f);
  EXPECT_EQ(text->getText(), L"8");
  // The same target again changes nothing.
  text->setValue(5, false);
  text->update(0.2f);
  // The count still falls 6 a second: 7.4 − 1.2 = 6.2, shown as 7.
  EXPECT_EQ(text->getText(), L"7");
  text->update(1.0f);
  // The count stops at the target instead of passing it.
  EXPECT_EQ(text->getText(), L"5");
  EXPECT_TRUE(text->isFinished());
}

TEST_F(cAnimatedText, ASpeedOfZeroOrLessSetsValuesAtOnce) {
  // With no positive time to count over, setValue jumps straight to the value even when asked to
  // animate.
  for (const char* speed : {"0", "-1"}) {
    auto text = counter(speed);
    text->setValue(42, false);
    EXPECT_EQ(text->getText(), L"42") << speed;
    EXPECT_TRUE(text->isFinished());
  }
}

TEST_F(cAnimatedText, TheGlowPulsesAroundTheTextOnlyWhenItHasAnElement) {
  cRecordingDevice& device = record();
  auto text = counter("1");
  text->setValue(7, true);
  text->setGlow(true);
  text->update(0.1f);
  device.forget();
  text->draw();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].stage1ColorOp, TextureOp::Add);
  EXPECT_EQ(device.stage(1, TextureStageState::ColorOp), TextureOp::Disable);
  ::cAnimatedText bare(2, xml("<hud/>"), "missing");
  bare.setGlow(true);
  bare.update(0.1f);
  device.forget();
  bare.draw();
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(cAnimatedText, ItsScreenPositionIsTheFontPositionPlusTheOrigin) {
  ::cAnimatedText text(3, xml("<t " + font() + R"( position="10 20"/>)"));
  text.setOrigin(Vector2(5, 7));
  Vector2 at;
  text.getScreenPosition(at);
  // The font position (10, 20) plus the origin (5, 7).
  EXPECT_EQ(at, Vector2(15, 27));
}

}  // namespace
}  // namespace SystemTest
