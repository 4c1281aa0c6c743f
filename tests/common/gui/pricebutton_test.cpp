// Price buttons: the price text, enabling against the money, the glow, the
// top centre, and the upgrade button's icon.
#include "common/gui/pricebutton.h"

#include "common/gui/upgradebutton.h"
#include "common_fixture.h"
#include "settings/strings.h"
#include "system/gfxanimation2.h"
#include "system/gui/guimanager.h"

namespace CommonGuiTest {
namespace {

// Stands in for the string manager: it maps the key "cost" to "Cost: " and "coins" to " coins",
// and passes any other text through. The result is kept in m_last because translate hands back a
// reference that must outlive the call.
class cUpperStrings : public Engine::iStringManager {
 public:
  const WString& translate(const WString& text) override {
    m_last = text == L"cost" ? L"Cost: " : text == L"coins" ? L" coins" : text;
    return m_last;
  }
  Bool isDumpStrings() override { return false; }
  void setDumpStrings(Bool) override {}

 private:
  WString m_last;
};

// Out and disabled sprites are both 80 by 40 at (100, 100) with hotspot (40, 20). The price text
// uses the keys "cost" and "coins" before and after the number.
const char* kButton = R"(<b><button><out rect="0 0 80 40" position="100 100" hotspot="40 20"/>
  <disabled rect="0 0 80 40" position="100 100" hotspot="40 20"/></button>
  <price string_before="cost" string_after="coins" position="0 30"/></b>)";

class cPriceButton : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    start();
  }
};

TEST_F(cPriceButton, ShowsItsPriceBetweenItsTwoTextsNeverBelowZero) {
  cUpperStrings strings;
  ::cPriceButton button(1, xml(kButton));
  // A negative price is stored as 0, so -5 shows the same text as 0.
  const struct {
    Int price, stored;
    const wchar_t* text;
  } cases[] = {{120, 120, L"Cost: 120 coins"}, {-5, 0, L"Cost: 0 coins"}, {0, 0, L"Cost: 0 coins"}};
  for (const auto& c : cases) {
    button.setPrice(c.price);
    EXPECT_EQ(button.getPrice(), c.stored);
    EXPECT_EQ(button.getPriceFont()->getText(), c.text);
  }
  ::cPriceButton plain(2, xml(R"(<b><button><out rect="0 0 8 8"/></button></b>)"));
  // A layout with no price element gives no price font, yet setPrice still stores the value.
  EXPECT_EQ(plain.getPriceFont(), nullptr);
  plain.setPrice(7);
  EXPECT_EQ(plain.getPrice(), 7);
}

TEST_F(cPriceButton, WithAutoEnableIsEnabledOnlyWhileTheMoneyCoversThePrice) {
  guiManager manager;
  auto* button = new ::cPriceButton(1, xml(kButton));
  manager.add(button);
  button->setPrice(120);
  button->setAutoEnable(true);
  // The money is one short of the 120 price. The enabled state is only checked again when the
  // manager draws.
  m_progress->m_money = 119;
  EXPECT_TRUE(button->isEnabled());  // until the next draw
  manager.draw();
  EXPECT_FALSE(button->isEnabled());
  // A disabled button shows a sprite other than its out sprite.
  EXPECT_NE(button->getCurrentSprite(), button->getOutSprite());
  // A press and release on the disabled button's position gives no hover, and update returns 0.
  m_pointer->press(100, 100);
  manager.update(0.0f);
  EXPECT_FALSE(button->isHover());
  m_pointer->release();
  EXPECT_EQ(manager.update(0.0f), 0);
  // Money equal to the price is enough to enable the button.
  m_progress->m_money = 120;
  manager.draw();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->getCurrentSprite(), button->getOutSprite());
  m_pointer->press(100, 100);
  manager.update(0.0f);
  m_pointer->release();
  // The released press now returns 1, the value given as the button's first constructor argument.
  EXPECT_EQ(manager.update(0.0f), 1);
}

TEST_F(cPriceButton, GlowsOnlyWhenAskedAndRestartsNothingWhenAskedAgain) {
  ::cPriceButton button(1, xml(kButton));
  EXPECT_FALSE(button.glow().isOn());
  button.setGlow(true);
  EXPECT_TRUE(button.glow().isOn());
  // A second setGlow(true) while the glow is on leaves it on.
  button.setGlow(true);
  EXPECT_TRUE(button.glow().isOn());
  button.update(0.1f);
  button.draw();
  button.setGlow(false);
  EXPECT_FALSE(button.glow().isOn());
}

TEST_F(cPriceButton, GivesTheMiddleOfItsSpritesTopEdge) {
  ::cPriceButton button(1, xml(kButton));
  button.setOrigin(Vector2(10, 5));
  Vector2 top(-1, -1);
  button.getTopCenter(top);
  // The sprite's left edge is 100 + 10 - 40 = 70 and its top is 100 + 5 - 20 = 85. Half the 80
  // width added to the left edge gives x = 110.
  EXPECT_EQ(top, Vector2(110, 85));
  ::cPriceButton none(2, xml("<b/>"));
  Vector2 untouched(-1, -1);
  none.getTopCenter(untouched);
  // With no sprite, getTopCenter leaves its output as it was.
  EXPECT_EQ(untouched, Vector2(-1, -1));
}

TEST_F(cPriceButton, AnUpgradeButtonsIconFollowsItsEnabledState) {
  cUpgradeButton button(1, xml(kButton));
  gfxAnimation2 icon(xml(R"(<i rect="0 0 10 10" frames="2"/>)"));
  button.setIcon(&icon);
  button.setPrice(50);
  m_progress->m_money = 10;
  // The icon lags one draw behind the check, so two draws are needed before its frame is tested.
  button.draw();  // the icon takes the state before this draw's check
  button.draw();
  EXPECT_FALSE(button.isEnabled());
  // Frame 1 marks the disabled state and frame 0 the enabled one.
  EXPECT_EQ(icon.getFrame(), 1);
  m_progress->m_money = 50;
  button.draw();
  button.draw();
  EXPECT_EQ(icon.getFrame(), 0);
}

}  // namespace
}  // namespace CommonGuiTest
