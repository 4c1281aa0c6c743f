// The base and the mission's objects: the flashes of a hit, a hit during a
// flash, a count that never ends, the fire by the lives left, the base or
// its ruins by the lives, the placed objects by prototype modulo their
// number, and the game-over tint.
#include "game/world/box.h"

#include <climits>
#include <string>

#include "common/burn.h"
#include "common/gamestate.h"
#include "game/world/missionmanager.h"
#include "system/gfxanimation2.h"
#include "system_fixture.h"

namespace {

// Told apart by their widths: box 30, ruins 20, overlay 10; objects 5 and 6.
const char* kBackground = R"(<background>
  <base count="%d" timeout="1">
    <box rect="0 0 30 40" position="100 100"/><ruins rect="0 0 20 40" position="100 100"/>
    <overlay rect="0 0 10 10" position="90 60"/>
  </base>
  <objectslist><proto rect="0 0 5 5" position="1 1"/><proto rect="0 0 6 6" position="2 2"/></objectslist>
  <objects><o id="0" position="10 10"/><o id="3" position="20 20"/><o id="4" position="30 30"/></objects>
</background>)";

// Smoke below 70 % of the lives, fire below 35 %.
const char* kGame = R"(<game><burn_box><level threshold="0.7" effect="smoke"/><level threshold="0.35" effect="fire"/>
  </burn_box></game>)";

class Box : public SystemTest::SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    write("game/game.xml", kGame);
    start();
    record();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
    m_state->m_lives = 10;
  }
  void TearDown() override {
    g_game_state = nullptr;
    m_state.reset();
    SystemFixture::TearDown();
  }
  Engine::iXML* background(Int count) {
    std::string text = kBackground;
    text.replace(text.find("%d"), 2, std::to_string(count));
    return xml(text);
  }
  // The widths and left edges of what a draw put on the screen.
  std::vector<std::pair<Float, Float>> drawn() {
    renderer()->flush();
    std::vector<std::pair<Float, Float>> quads;
    for (const SystemTest::DrawRecord& d : m_recorder->draws)
      for (UInt q = 0; q < d.quads(); ++q)
        quads.emplace_back(d.vertices[q * 4 + 1].x - d.vertices[q * 4].x, d.vertices[q * 4].x + 0.5f);
    m_recorder->forget();
    return quads;
  }

  std::unique_ptr<cGameState> m_state;
};

TEST_F(Box, AHitFlashesTheOverlayCountTimesInAndOut) {
  cBox box;
  box.load(background(1), Vector2());
  box.hit(0.9f);
  struct Step {
    Float dt;
    Int state;
    Float alpha;
    Int half_blinks;
  };
  const Step steps[] = {{0.5f, cBox::kFadingIn, 0.5f, 2},
                        {0.5f, cBox::kFadingOut, 1.0f, 1},
                        {0.5f, cBox::kFadingOut, 0.5f, 1},
                        {0.5f, cBox::kIdle, 0.0f, 0},
                        {0.5f, cBox::kIdle, 0.0f, 0}};
  Int n = 0;
  for (const Step& s : steps) {
    box.update(s.dt);
    EXPECT_EQ(box.getBlinkState(), s.state) << n;
    EXPECT_FLOAT_EQ(box.getOverlayAlpha(), s.alpha) << n;
    EXPECT_EQ(box.getHalfBlinksLeft(), s.half_blinks) << n;
    ++n;
  }
}

TEST_F(Box, AHitDuringAFlashOnlyMovesTheFire) {
  cBox box;
  box.load(background(2), Vector2());
  EXPECT_FALSE(box.getBurn().isActive());
  box.hit(0.6f);
  EXPECT_TRUE(box.getBurn().isActive());
  EXPECT_EQ(box.getBurn().getLevel(), 1) << "smoke";
  box.update(1.5f);
  const Int half_blinks = box.getHalfBlinksLeft();
  box.hit(0.3f);
  EXPECT_EQ(box.getHalfBlinksLeft(), half_blinks);
  EXPECT_EQ(box.getBlinkState(), cBox::kFadingOut);
  EXPECT_TRUE(box.getBurn().isActive());
}

TEST_F(Box, ACountOfNoFlashesNeverStopsBlinking) {
  cBox box;
  box.load(background(0), Vector2());
  box.hit(0.9f);
  for (Int i = 0; i < 50; ++i) box.update(0.5f);
  EXPECT_NE(box.getBlinkState(), cBox::kIdle);
}

// A count whose double is beyond an Int was an overflow; out of range the
// count keeps its default, logged.
TEST_F(Box, ADamagedCountIsLoggedAndKeepsItsDefault) {
  for (const Int count : {INT_MAX, -1}) {
    forgetLog();
    cBox box;
    box.load(background(count), Vector2());
    EXPECT_TRUE(logged("'count' = '" + std::to_string(count) + "' is out of range [0, 1000].")) << count;
    box.hit(0.9f);
    EXPECT_EQ(box.getHalfBlinksLeft(), 0) << count;
  }
}

TEST_F(Box, DrawsTheBaseWhileLivesRemainAndTheRuinsAfter) {
  cBox box;
  box.load(background(1), Vector2(5, 7));
  drawn();
  box.draw();
  std::vector<std::pair<Float, Float>> quads = drawn();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].first, 30.0f);
  EXPECT_FLOAT_EQ(quads[0].second, 105.0f) << "placed in the play area";
  box.hit(0.9f);
  box.update(0.5f);
  box.draw();
  quads = drawn();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[1].first, 10.0f) << "the flash over the base";
  m_state->m_lives = 0;
  box.draw();
  quads = drawn();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].first, 20.0f);
}

TEST_F(Box, WithoutABaseElementItHasNoPictures) {
  cBox box;
  box.load(xml("<background/>"), Vector2());
  EXPECT_EQ(box.getBoxAnimation(), nullptr);
  box.hit(0.5f);
  box.update(0.1f);
  box.draw();
  EXPECT_TRUE(drawn().empty());
}

TEST_F(Box, ObjectsShowTheirPrototypeModuloTheCountAndTakeTheTint) {
  cMissionManager manager(nullptr);
  manager.load(background(1), Vector2(100, 0));
  EXPECT_EQ(manager.getPrototypeCount(), 2u);
  EXPECT_EQ(manager.getObjectCount(), 3u);
  drawn();
  manager.draw();
  const std::vector<std::pair<Float, Float>> quads = drawn();
  // The base first, then ids 0, 3 and 4: prototypes 0, 1 and 0.
  ASSERT_EQ(quads.size(), 4u);
  const std::pair<Float, Float> objects[] = {{5.0f, 110.0f}, {6.0f, 120.0f}, {5.0f, 130.0f}};
  for (Int i = 0; i < 3; ++i) EXPECT_EQ(quads[static_cast<std::size_t>(i + 1)], objects[i]) << i;

  manager.setTint(0xFF808080u);
  EXPECT_EQ(manager.getBox().getBoxAnimation()->getColor(), 0xFF808080u);
  EXPECT_EQ(manager.getBox().getRuins()->getColor(), 0xFF808080u);
}

// An object's damaged position is logged with its file and keeps the play
// area's corner, as a sprite's does.
TEST_F(Box, ADamagedObjectPositionIsLoggedAndKeepsThePlayAreasCorner) {
  for (const char* position : {"1e30 0", "NaN NaN", "0 -100001"}) {
    forgetLog();
    cMissionManager manager(nullptr);
    std::string text = kBackground;
    text.replace(text.find("%d"), 2, "1");
    text.replace(text.find("id=\"0\" position=\"10 10\"") + 17, 5, position);
    manager.load(xml(text), Vector2(100, 0));
    EXPECT_TRUE(logged("'position' = '" + std::string(position) + "' is out of range [-100000, 100000].")) << position;
    drawn();
    manager.draw();
    const std::vector<std::pair<Float, Float>> quads = drawn();
    ASSERT_EQ(quads.size(), 4u) << position;
    EXPECT_EQ(quads[1], std::make_pair(5.0f, 100.0f)) << position;
  }
}

TEST_F(Box, ObjectsWithoutPrototypesAreNeitherDrawnNorTinted) {
  cMissionManager manager(nullptr);
  manager.load(xml(R"(<background><objects><o id="2" position="1 1"/></objects></background>)"), Vector2());
  manager.setTint(0xFF000000u);
  drawn();
  manager.draw();
  EXPECT_TRUE(drawn().empty());
}

}  // namespace
