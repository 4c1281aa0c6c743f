// The social and mail buttons: what they report to their manager and what
// they keep of their layout. None of them sends or opens anything.
#include <gtest/gtest.h>

#include "mainmenu/facebookbutton.h"
#include "mainmenu/mailbutton.h"
#include "mainmenu/twitterbutton.h"
#include "system/gui/guimanager.h"
#include "widget_pointer_fixture.h"

namespace FrontEndTest {
namespace {

// Adds a started test pointer. clickReports presses and releases at (110,60), over the buttons the
// tests place at (100,50), and returns what the manager's update gives after each.
class SocialButtons : public WidgetPointerFixture {
 protected:
  void SetUp() override {
    WidgetPointerFixture::SetUp();
    start();
  }
  // The ids the manager reports on the press and on the release.
  std::pair<Int, Int> clickReports(guiManager& manager) {
    m_pointer->press(110, 60);
    // update returns the id reported in that frame; 0 means no report, as the twitter case shows.
    const Int down = manager.update(0.0f);
    m_pointer->release();
    const Int up = manager.update(0.0f);
    return {down, up};
  }
};

TEST_F(SocialButtons, AFacebookButtonReportsItsIdOnThePressAndOnTheRelease) {
  guiManager manager;
  const std::string message = R"(<message url="https://example.org/orvanta" body="credits.title"/>)";
  auto* facebook = new cFacebookButton(105, xml(button("f", 100, 50, 40, 20, message)));
  manager.add(facebook);
  // A facebook button reports 105 both on the press and on the release.
  EXPECT_EQ(clickReports(manager), std::make_pair(105, 105));
  // Its pressed sprite never shows.
  m_pointer->press(110, 60);
  manager.update(0.0f);
  EXPECT_FALSE(facebook->isPressed());
  EXPECT_EQ(facebook->getCurrentSprite(), facebook->getOutSprite());
  EXPECT_EQ(facebook->getMessage().m_url, "https://example.org/orvanta");
  EXPECT_EQ(facebook->getMessage().m_body, "credits.title");
}

TEST_F(SocialButtons, ATwitterButtonNeverReportsAClickNorChangesItsState) {
  guiManager manager;
  auto* twitter = new cTwitterButton(104, xml(button("t", 100, 50)));
  manager.add(twitter);
  // Three clicks give (0,0) every time, and the box is still unchecked after them.
  for (Int i = 0; i < 3; ++i) EXPECT_EQ(clickReports(manager), std::make_pair(0, 0));
  EXPECT_FALSE(twitter->isChecked());
}

TEST_F(SocialButtons, AMailButtonIsAPlainButtonWithItsMessageFile) {
  guiManager manager;
  auto* plain = new cMailButton(106, xml(button("m", 100, 50)));
  manager.add(plain);
  EXPECT_TRUE(plain->getMessageFile().empty());
  // A mail button reports only on the release: 0, then 106.
  EXPECT_EQ(clickReports(manager), std::make_pair(0, 106));
  cMailButton named(
      107, xml("<p>" + button("m", 0, 0, 10, 10, R"(<message message_file="mail/support.txt"/>)") + "</p>"), "m");
  EXPECT_EQ(named.getMessageFile(), "mail/support.txt");
  // With no element called m under the parent, the button has no sprite.
  cMailButton missing(108, xml("<p/>"), "m");
  EXPECT_EQ(missing.getCurrentSprite(), nullptr);
}

TEST_F(SocialButtons, AFacebookButtonSwitchesBetweenItsSpriteSets) {
  // The out, out2 and out3 widths of 40, 50 and 60 tell sets 0, 1 and 2 apart.
  auto element = xml(R"(<f><button><out rect="0 0 40 20"/><out2 rect="0 0 50 20"/><out3 rect="0 0 60 20"/>)"
                     R"(<pressed rect="0 0 40 20"/></button></f>)");
  cFacebookButton facebook(105, element);
  EXPECT_EQ(facebook.getSpriteSet(), cFacebookButton::kNoSet);
  facebook.setSpriteSet(2);
  EXPECT_EQ(facebook.getCurrentSprite()->getWidth(), 60);
  facebook.setSpriteSet(1);
  EXPECT_EQ(facebook.getCurrentSprite()->getWidth(), 50);
  facebook.setSpriteSet(0);
  EXPECT_EQ(facebook.getCurrentSprite()->getWidth(), 40);
  // An unknown set, 7, falls back to set 0.
  facebook.setSpriteSet(7);
  EXPECT_EQ(facebook.getSpriteSet(), 0);
}

}  // namespace
}  // namespace FrontEndTest
