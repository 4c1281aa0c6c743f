// The marks over units and towers: an enemy's bar only while it is hurt,
// cropped from the right and centred on whole pixels; a tower's upgrade
// icon, health bar and experience bar by mode and selection; the full
// experience bar at the last level of a leaf; the experience fraction.
#include "game/combat/healthbar.h"

#include "common/node.h"
#include "common/perks.h"
#include "game/combat/enemybase.h"
#include "game/combat/towerbase.h"
#include "hud_fixture.h"
#include "system/gfxanimation2.h"

namespace HudTest {
namespace {

// Untextured bars told apart by their widths: enemy 41, tower 44, experience
// 30, full experience 20; the upgrade icon is 18 wide.
const char* kBars = R"(<bars>
  <enemy><bar_back rect="0 0 41 5"/><bar_fore rect="0 0 41 5" color="ff00ff00"/></enemy>
  <tower health_delta="0 -36" icon_rank_delta="-30 -40"><bar_back rect="0 0 44 6"/><bar_fore rect="0 0 44 6" color="ff00ff00"/>
    <icon_upgrade rect="0 0 18 18"/></tower>
  <experience experience_delta="0 -29"><bar_back rect="0 0 30 4"/><bar_fore rect="0 0 30 4" color="ff0000ff"/></experience>
  <experience_max experience_delta="0 -20"><bar_back rect="0 0 20 4"/><bar_fore rect="0 0 20 4"/></experience_max>
</bars>)";

// A unit of health 100, so a hit of 50 leaves its bar half full.
const char* kSoldier = R"(<soldier kind="0" health="100" speed="60"><base rect="0 0 20 20"/></soldier>)";

// Experience 100, 200, 300 over the three sublevels; repairs cost a third
// of the price.
const char* kRoot =
    R"(<tower_a tower_name="root" icon_name="bolt" price="90 90 90" experience="100 200 300" health="100 100 100"
  attack_speed="1 1 1" attack_radius="100 100 100"><node tower_name="child" experience="400 500 600" health="50 50 50"
  price="10 10 10" attack_speed="1 1 1" attack_radius="100 100 100"/></tower_a>)";

class HealthBar : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    write("game/healthbar.xml", kBars);
    write("common/perks.xml",
          R"(<p><perks><perk name="bolt"><icon_rank rect="0 0 16 16" frames="3"/></perk></perks></p>)");
    startHud();
    m_bars = std::make_unique<cHealthBar>();
    m_root = std::make_unique<cNode>(xml(kRoot), nullptr, 0, 0.6f, 0.33f);
  }
  void TearDown() override {
    m_bars.reset();
    m_root.reset();
    HudFixture::TearDown();
  }
  // Every tower made here stands at (200, 300) with its experience set through a hero slot record;
  // the rank icon test derives its expected corner from that position.
  std::unique_ptr<cTowerBase> tower(const cNode* node, UInt level, Float experience) {
    auto made = std::make_unique<cTowerBase>(nullptr, 0, node);
    made->setLevel(level);
    HeroSlotRecord record;
    record.m_type = 0;
    record.m_experience = experience;
    made->setRecord(record);
    made->setPosition(Vector2(200, 300));
    return made;
  }
  // The widths of the quads drawn for a tower.
  std::vector<Float> widths(const cTowerBase& tower, Bool selected) {
    // Discards earlier draws so only this tower's quads are measured.
    drawnQuads();
    m_bars->drawTower(tower, selected);
    std::vector<Float> out;
    for (const Quad& q : drawnQuads()) out.push_back(q.right - q.left);
    return out;
  }

  std::unique_ptr<cHealthBar> m_bars;
  std::unique_ptr<cNode> m_root;
};

TEST_F(HealthBar, AHurtEnemyShowsItsBarCroppedAndCentredOnWholePixels) {
  cEnemyBase unit(xml(kSoldier), 0);
  unit.load(0xFFFFFFFFu);
  unit.setPosition(Vector2(100.2f, 50.5f));
  drawnQuads();
  m_bars->drawEnemy(&unit);
  // Full health draws nothing at all, not even the background.
  EXPECT_TRUE(drawnQuads().empty()) << "no bar at full health";

  unit.hit(50.0f, cEnemyBase::kHitPlain);
  m_bars->drawEnemy(&unit);
  const std::vector<Quad> quads = drawnQuads();
  ASSERT_EQ(quads.size(), 2u);
  // The background, 41 wide, at (ceil(100.2 - 20), ceil(50.5)) = (81, 51).
  EXPECT_FLOAT_EQ(quads[0].left, 80.5f);
  // ceil(50.5) = 51, less the half-pixel shift, gives 50.5.
  EXPECT_FLOAT_EQ(quads[0].top, 50.5f);
  EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 41.0f);
  // The foreground's left half.
  EXPECT_FLOAT_EQ(quads[1].left, 80.5f);
  // Half the health left: 41 * 0.5 = 20.5 wide, from the same left edge.
  EXPECT_FLOAT_EQ(quads[1].right - quads[1].left, 20.5f);
  // A null enemy draws nothing.
  m_bars->drawEnemy(nullptr);
  EXPECT_TRUE(drawnQuads().empty());
}

TEST_F(HealthBar, ATowerShowsItsMarksByModeSelectionAndState) {
  m_root->setMaxSublevel(3);
  struct Case {
    const char* what;
    Float experience;
    Float damage;
    Bool management;
    Bool selected;
    std::vector<Float> widths;
  };
  // Level 0 spans 0 to 100 experience. 100 makes the tower ready to upgrade (the 18-wide icon) and
  // fills the 30-wide experience bar, while 50 fills half of it (15). A hit of 30 leaves 0.7 of
  // the 44-wide health bar. In management mode only the experience bar shows, selected or not.
  const Case cases[] = {
      {"plain", 0, 0, false, false, {}},
      {"ready to upgrade", 100, 0, false, false, {18}},
      {"damaged", 0, 30, false, false, {44, 44 * 0.7f}},
      {"selected", 50, 0, false, true, {30, 15}},
      {"everything", 100, 30, false, true, {18, 44, 44 * 0.7f, 30, 30}},
      {"management", 100, 30, true, false, {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set on each case, since the fixture's state is shared by all of them.
    m_state->m_manage_towers = c.management;
    auto made = tower(m_root.get(), 0, c.experience);
    if (c.damage > 0.0f) made->hit(c.damage, Vector2());
    const std::vector<Float> got = widths(*made, c.selected);
    ASSERT_EQ(got.size(), c.widths.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.widths[i], 0.01f) << i;
  }
}

TEST_F(HealthBar, ATowerShowsTheRankIconOfItsPerkAtItsLevel) {
  cPerks perks;
  // The global points at a local object; Forget clears it on every way out of the test, including
  // a failed ASSERT that returns early.
  g_perks = &perks;
  struct Forget {
    ~Forget() { g_perks = nullptr; }
  } forget;
  auto made = tower(m_root.get(), 2, 0);
  drawnQuads();
  m_bars->drawTower(*made, false);
  const std::vector<Quad> quads = drawnQuads();
  ASSERT_EQ(quads.size(), 1u);
  // The tower's position plus icon_rank_delta (-30, -40), less the half-pixel shift.
  EXPECT_FLOAT_EQ(quads[0].left, 200.0f - 30.0f - 0.5f);
  EXPECT_FLOAT_EQ(quads[0].top, 300.0f - 40.0f - 0.5f);
  // The rank icon's frame follows the tower's level, 2.
  EXPECT_EQ(perks.getRankIcon("bolt", 0)->getFrame(), 2);
  // A node whose perk is unknown shows none.
  auto other = tower(m_root->getChild(0), 0, 0);
  m_bars->drawTower(*other, false);
  EXPECT_TRUE(drawnQuads().empty());
}

TEST_F(HealthBar, TheLastLevelOfALeafShowsTheFullExperienceBar) {
  struct Case {
    Bool leaf;
    UInt level;
    Float width;
  };
  // Only the leaf (the child) at level 2, the third of its three experience values, draws the
  // 20-wide full bar; the root at level 2 and the leaf at levels 0 and 1 draw the 30-wide
  // experience bar.
  const Case cases[] = {{false, 2, 30}, {true, 2, 20}, {true, 1, 30}, {true, 0, 30}};
  for (const Case& c : cases) {
    const cNode* node = c.leaf ? m_root->getChild(0) : m_root.get();
    auto made = tower(node, c.level, 0);
    const std::vector<Float> got = widths(*made, true);
    // Selected, unhurt and without experience, the experience bar is the first quad drawn.
    ASSERT_GE(got.size(), 1u);
    EXPECT_NEAR(got[0], c.width, 0.01f) << c.leaf << " " << c.level;
  }
}

TEST_F(HealthBar, TheExperienceFractionRunsOverTheLevelsSpan) {
  cNode flat(xml(R"(<t experience="100 100 300" health="1 1 1"/>)"), nullptr, 0, 0.6f, 0.33f);
  struct Case {
    const cNode* node;
    UInt level;
    Float experience;
    Float fraction;
  };
  // The root's levels span 0-100, 100-200 and 200-300, so each midpoint gives 0.5, 500 at level 2
  // is held to 1, and 100 at level 1 is its span's start, 0. The flat node's level 1 spans 100 to
  // 100, an empty span that gives 1 even for 50.
  const Case cases[] = {{m_root.get(), 0, 50, 0.5f},  {m_root.get(), 1, 150, 0.5f}, {m_root.get(), 2, 250, 0.5f},
                        {m_root.get(), 2, 500, 1.0f}, {m_root.get(), 1, 100, 0.0f}, {&flat, 1, 100, 1.0f},
                        {&flat, 1, 50, 1.0f}};
  for (const Case& c : cases) {
    auto made = tower(c.node, c.level, c.experience);
    EXPECT_FLOAT_EQ(cHealthBar::experienceFraction(*made), c.fraction) << c.level << " " << c.experience;
  }
}

}  // namespace
}  // namespace HudTest
