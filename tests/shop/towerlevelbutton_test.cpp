// A level button's appearances at its three kinds of level (not available,
// bought in part, complete), read back from a recording device: which
// pictures it draws, in which frames, colours and places; and its fades.
#include "shop/towerlevelbutton.h"

#include <map>

#include "common/node.h"
#include "common/perks.h"
#include "resource/texture.h"
#include "system_fixture.h"
#include "system/gfxanimation2.h"

namespace SystemTest {
namespace {

// One perk with real textures, so that each recorded draw can be matched to its picture by
// texture.
class cTowerLevelButton : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    // The sizes set the frames: shop_icon is 128 wide with two 64-wide frames, and rank is 72 wide
    // with three 24-wide frames.
    writePng("out.png", 80, 80);
    writePng("grayed.png", 80, 80);
    writePng("arrow.png", 150, 200);
    writePng("selection.png", 90, 90);
    writePng("shop_icon.png", 128, 64);
    writePng("rank.png", 72, 24);
    write("common/perks.xml",
          R"(<p><perks><perk name="perk_t"><icon_shop texture="shop_icon.png" rect="0 0 64 64" frames="2"/>)"
          R"(<icon_rank_medium texture="rank.png" rect="0 0 24 24" frames="3"/></perk></perks></p>)");
    start();
    m_perks = std::make_unique<cPerks>();
    g_perks = m_perks.get();
    // A node built from the perk's attributes, with shop prices 0 4 6.
    m_node = std::make_unique<cNode>(
        xml(R"(<n icon_name="perk_t" price_shop="0 4 6" health="1 1 1" attack_speed="1 1 1" experience="1 2 3"/>)"),
        nullptr, 0, 0.6f, 0.5f);
  }
  void TearDown() override {
    m_button.reset();
    g_perks = nullptr;
    m_perks.reset();
    m_node.reset();
    SystemFixture::TearDown();
  }

  ::cTowerLevelButton& make(Bool root) {
    Engine::iXML* towers = xml(
        R"(<towers><perk_t title="t" description="d0" description_1="d1" description_2="d2">)"
        R"(<button><out texture="out.png" rect="0 0 80 80" position="100 200"/>)"
        R"(<grayed texture="grayed.png" rect="0 0 80 80" position="100 200"/></button>)"
        R"(<arrow texture="arrow.png" rect="0 0 150 200" color="ffffffff" color_disabled="ff606060"/></perk_t></towers>)");
    // The id 3 is read back later through the node's getShopButtonId.
    m_button = std::make_unique<::cTowerLevelButton>(3, m_node.get(), towers, "perk_t", root);
    m_button->loadExtras(xml(R"(<page rank_delta="0 50"><selection texture="selection.png" rect="0 0 90 90"/></page>)"));
    m_button->activate();
    m_button->update(1.0f);  // the fade in of a branch ends
    return *m_button;
  }

  // The quads drawn, by picture.
  std::map<std::string, std::vector<gfxVertex>> drawn(Int level) {
    m_button->setLevel(level, false);
    cRecordingDevice& device = record();
    m_button->draw();
    renderer()->flush();
    const std::map<const void*, std::string> names = {
        {m_button->getOutSprite()->getTexture()->getTexture(), "out"},
        {m_button->getGrayedSprite()->getTexture()->getTexture(), "grayed"},
        {m_button->getArrowSprite()->getTexture()->getTexture(), "arrow"},
        {m_button->getSelectionSprite()->getTexture()->getTexture(), "selection"},
        {g_perks->getShopIcon("perk_t")->getTexture()->getTexture(), "shop icon"},
        {g_perks->getRankIcon("perk_t", 1)->getTexture()->getTexture(), "rank"},
    };
    std::map<std::string, std::vector<gfxVertex>> out;
    for (const DrawRecord& d : device.draws) {
      const auto name = names.find(d.texture);
      const std::string key = name == names.end() ? "other" : name->second;
      for (UInt q = 0; q < d.quads(); ++q) out[key].push_back(d.vertices[4 * q]);
    }
    return out;
  }

  std::unique_ptr<cPerks> m_perks;
  std::unique_ptr<cNode> m_node;
  std::unique_ptr<::cTowerLevelButton> m_button;
};

TEST_F(cTowerLevelButton, ABranchNotAvailableIsGreyedWithTheSecondShopIconFrameAndADimArrow) {
  make(false);
  auto quads = drawn(-1);
  EXPECT_EQ(quads["grayed"].size(), 1u);
  EXPECT_EQ(quads["out"].size(), 0u);
  ASSERT_EQ(quads["shop icon"].size(), 1u);
  // u is 0.5 for the second of two 64-wide frames in a 128-wide texture.
  EXPECT_FLOAT_EQ(quads["shop icon"][0].u, 0.5f);
  EXPECT_EQ(quads["rank"].size(), 0u);
  ASSERT_EQ(quads["arrow"].size(), 1u);
  EXPECT_EQ(quads["arrow"][0].colour, 0xFF606060u);
  EXPECT_EQ(quads.count("selection"), 0u);
  EXPECT_EQ(quads.count("other"), 0u);
}

TEST_F(cTowerLevelButton, ARootWithItsFirstSublevelShowsItsPictureAndOneRankIcon) {
  make(true);
  auto quads = drawn(1);
  EXPECT_EQ(quads["out"].size(), 1u);
  EXPECT_EQ(quads["out"][0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(quads["grayed"].size(), 0u);
  ASSERT_EQ(quads["shop icon"].size(), 1u);
  EXPECT_FLOAT_EQ(quads["shop icon"][0].u, 0.0f);
  ASSERT_EQ(quads["rank"].size(), 1u);
  EXPECT_FLOAT_EQ(quads["rank"][0].u, 0.0f);
  // 76 = 100 - 24, one 24-wide icon left of the picture at x 100; 250 = 200 + the rank_delta of
  // 50. The vertex lies half a pixel before each value.
  EXPECT_FLOAT_EQ(quads["rank"][0].x + 0.5f, 76.0f);  // one icon left of the picture
  EXPECT_FLOAT_EQ(quads["rank"][0].y + 0.5f, 250.0f);
  EXPECT_EQ(quads["arrow"][0].colour, 0xFF606060u);
}

TEST_F(cTowerLevelButton, ACompleteNodeShowsThreeRankIconsAndAnArrowInItsOwnColour) {
  make(false);
  auto quads = drawn(3);
  EXPECT_EQ(quads["out"].size(), 1u);
  ASSERT_EQ(quads["rank"].size(), 3u);
  for (UInt i = 0; i < 3; ++i) {
    // Frames 0, 1 and 2 of the 72-wide texture start at u 0, 1/3 and 2/3; the icons stand at x 76,
    // 100 and 124.
    EXPECT_NEAR(quads["rank"][i].u, static_cast<Float>(i) / 3.0f, 1e-6f) << i;
    EXPECT_FLOAT_EQ(quads["rank"][i].x + 0.5f, 76.0f + 24.0f * static_cast<Float>(i)) << i;
  }
  EXPECT_EQ(quads["arrow"][0].colour, 0xFFFFFFFFu);
}

TEST_F(cTowerLevelButton, TheSelectedNodeDrawsItsFrameUnderEverything) {
  make(true);
  m_button->setSelected(true);
  auto quads = drawn(2);
  EXPECT_EQ(quads["selection"].size(), 1u);
  EXPECT_EQ(quads["rank"].size(), 2u);
}

TEST_F(cTowerLevelButton, ABranchFadesWithItsTabAndTheRootNeverDoesButShowsOnlyWithIt) {
  make(false);
  m_button->deactivate();
  EXPECT_EQ(m_button->getFade(), ::cTowerLevelButton::kFadingOut);
  m_button->update(0.1f);
  // Alpha is halfway after 0.1 s and reaches 0 after a further 0.2 s.
  EXPECT_FLOAT_EQ(m_button->getAlpha(), 0.5f);
  m_button->update(0.2f);
  EXPECT_EQ(m_button->getAlpha(), 0.0f);
  // A branch fully faded out draws nothing.
  EXPECT_TRUE(drawn(1).empty());
  m_button->activate();
  m_button->update(0.2f);
  EXPECT_EQ(m_button->getAlpha(), 1.0f);

  // The root stays at full alpha but is not drawn while its tab is hidden:
  // the hidden tabs' roots stand where the shown one's does.
  make(true);
  m_button->deactivate();
  // Deactivating a root leaves its alpha at 1, but it is no longer active.
  EXPECT_EQ(m_button->getAlpha(), 1.0f);
  EXPECT_FALSE(m_button->isActive());
  EXPECT_TRUE(drawn(1).empty());
  m_button->activate();
  EXPECT_EQ(m_button->getAlpha(), 1.0f);
  EXPECT_EQ(drawn(1)["out"].size(), 1u) << "shown at once, without a fade";
}

TEST_F(cTowerLevelButton, ReportsEveryPointerChangeAndKeepsTheNodesTexts) {
  make(false);
  EXPECT_TRUE(m_button->setPressed(true));
  EXPECT_TRUE(m_button->setPressed(false));
  EXPECT_EQ(m_node->getShopButtonId(), 3);
  EXPECT_EQ(m_button->getTitle(), L"t");
  const WString expected[] = {L"d0", L"d0", L"d1", L"d2", L"d2"};
  // Levels -1 and 0 both give d0, and levels 2 and 3 both give d2.
  for (Int d = -1; d <= 3; ++d) EXPECT_EQ(m_button->getDescription(d), expected[d + 1]) << d;
}

}  // namespace
}  // namespace SystemTest
