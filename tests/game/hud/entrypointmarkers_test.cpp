// The entry markers: the pulse, where the line from the view's centre to a
// path's start leaves the frame, the turned arrow and its exclamation mark
// at the border, the order of several markers, a path that starts inside
// the frame, and the markers cleared.
#include "game/controls/hud/entrypointmarkers.h"

#include <cmath>

#include "game/controls/panzoom.h"
#include "game/world/world.h"
#include "hud_fixture.h"

namespace HudTest {
namespace {

// A 1024 x 768 map; path 3 starts straight above the centre, path 7 left
// of it, path 5 inside the view.
const char* kWorlds = R"(<l><worlds><world path="game/w.xml"/></worlds></l>)";
const char* kWorld = R"(<world><mission lives="1"><background><background rect="0 0 1024 768"/>
  <pathes>
    <path id="7"><p point="-100 384"/><p point="100 384"/><p point="200 384"/></path>
    <path id="3"><p point="512 -100"/><p point="512 100"/><p point="512 200"/></path>
    <path id="5"><p point="500 300"/><p point="600 300"/><p point="700 300"/></path>
  </pathes></background></mission></world>)";

// Untextured pictures told apart by their colours: an arrow 10 x 2 whose
// hotspot is its tip, the exclamation 4 x 4 at 20 units behind the tip.
const char* kMarkers = R"(<markers speed="0.5" borders="40 40 40 40">
  <marker rect="0 0 10 2" hotspot="10 1" color="ff00ff00"/>
  <shadow rect="0 0 10 2" hotspot="10 1" color="80000000"/>
  <exclamation rect="0 0 4 4" position="-20 0" color="ffff0000"/>
</markers>)";

class EntryPointMarkers : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    write("game/worlds.xml", kWorlds);
    write("game/w.xml", kWorld);
    write("game/entrypointmarkers.xml", kMarkers);
    startHud();
    // The view shows the whole map at zoom 1.
    g_screen_width = 1024;
    g_screen_height = 768;
    m_world = std::make_unique<cWorld>();
    m_world->selectWorld(0);
    m_world->loadMission(0);
    m_view = std::make_unique<cPanZoom>(m_world.get(), 1.0f, 1.0f);
    m_view->reset();
    m_markers = std::make_unique<cEntryPointMarkers>(m_world.get(), m_view.get());
  }
  void TearDown() override {
    m_markers.reset();
    m_view.reset();
    m_world.reset();
    HudFixture::TearDown();
  }
  std::vector<Quad> drawn() {
    drawnQuads();
    m_markers->draw();
    return drawnQuads();
  }
  static Vector2 centre(const Quad& q) { return Vector2((q.left + q.right) / 2.0f, (q.top + q.bottom) / 2.0f); }

  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cPanZoom> m_view;
  std::unique_ptr<cEntryPointMarkers> m_markers;
};

TEST_F(EntryPointMarkers, PulsesFromOpaqueToClearAndBackAtItsSpeed) {
  struct Step {
    Float dt;
    Float alpha;
    Bool rising;
  };
  // speed 0.5: half a second from opaque to clear.
  const Step steps[] = {{0.25f, 0.5f, false}, {0.25f, 0.0f, true}, {0.1f, 0.2f, true},
                        {0.15f, 0.5f, true},  {0.3f, 1.0f, false}, {0.1f, 0.8f, false}};
  for (const Step& s : steps) {
    m_markers->update(s.dt);
    EXPECT_NEAR(m_markers->getAlpha(), s.alpha, 1e-5f);
    EXPECT_EQ(m_markers->isRising(), s.rising);
  }
  m_markers->setMarker(3, true);
  const std::vector<Quad> quads = drawn();
  ASSERT_EQ(quads.size(), 3u);
  const UInt alpha = static_cast<UInt>(static_cast<Int>(0.8f * 255.0f));
  EXPECT_EQ(quads[0].colour, alpha << 24 | 0x000000u);
  EXPECT_EQ(quads[1].colour, alpha << 24 | 0x00FF00u);
  EXPECT_EQ(quads[2].colour, alpha << 24 | 0xFF0000u);
}

TEST_F(EntryPointMarkers, FindsTheEdgeTheLineFromTheStartToTheCentreCrosses) {
  const Vector2 a(0, 0), b(100, 0), c(0, 50), d(100, 50), m(50, 25);
  struct Case {
    Vector2 start;
    Bool found;
    Vector2 exit;
  };
  const Case cases[] = {{{50, -25}, true, {50, 0}},   {{50, 75}, true, {50, 50}},  {{-50, 25}, true, {0, 25}},
                        {{150, 25}, true, {100, 25}}, {{-50, -75}, true, {25, 0}}, {{40, 20}, false, {0, 0}}};
  for (const Case& k : cases) {
    Vector2 exit;
    EXPECT_EQ(cEntryPointMarkers::findExit(k.start, m, a, b, c, d, exit), k.found) << k.start.x << " " << k.start.y;
    if (k.found) {
      EXPECT_NEAR(exit.x, k.exit.x, 1e-4f);
      EXPECT_NEAR(exit.y, k.exit.y, 1e-4f);
    }
  }
}

TEST_F(EntryPointMarkers, APathAboveTheCentreGetsAnUpwardArrowOnTheTopBorder) {
  m_markers->setMarker(3, true);
  const std::vector<Quad> quads = drawn();
  ASSERT_EQ(quads.size(), 3u);
  // The arrow's tip at (512, 40), turned to -pi/2: it lies below the tip.
  const Vector2 arrow = centre(quads[1]);
  EXPECT_NEAR(arrow.x, 512.0f, 1.01f);
  EXPECT_NEAR(arrow.y, 45.0f, 1.01f);
  EXPECT_NEAR(quads[1].right - quads[1].left, 2.0f, 0.01f);
  EXPECT_NEAR(quads[1].bottom - quads[1].top, 10.0f, 0.01f);
  // The exclamation 20 units behind the tip, turned with it.
  EXPECT_NEAR(quads[2].left, 511.5f, 0.01f);
  EXPECT_NEAR(quads[2].top, 59.5f, 0.01f);
}

TEST_F(EntryPointMarkers, BordersMoveTheMarkersInsideTheScreenEdges) {
  m_markers->setMarker(7, true);
  const std::vector<Quad> quads = drawn();
  ASSERT_EQ(quads.size(), 3u);
  // Path 7 enters from the left: the tip 40 units inside the left edge,
  // the arrow pointing left to the right of it.
  const Vector2 arrow = centre(quads[1]);
  EXPECT_NEAR(arrow.x, 45.0f, 1.01f);
  EXPECT_NEAR(arrow.y, 384.0f, 1.01f);
}

TEST_F(EntryPointMarkers, MarkersDrawInTheOrderOfTheirPathIds) {
  m_markers->setMarker(7, true);
  m_markers->setMarker(3, true);
  const std::vector<Quad> quads = drawn();
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_LT(centre(quads[1]).y, 100.0f) << "path 3 at the top first";
  EXPECT_LT(centre(quads[4]).x, 100.0f) << "then path 7 at the left";
}

TEST_F(EntryPointMarkers, APathStartingInsideTheFrameShowsNothingAndSaysSoOnce) {
  const char* said = "Path (id 5) inside level, but his start point should be outside.";
  forgetLog();
  m_markers->setMarker(5, true);
  EXPECT_TRUE(drawn().empty());
  EXPECT_TRUE(logged(said));
  forgetLog();
  m_markers->clear();
  m_markers->setMarker(5, true);
  EXPECT_TRUE(drawn().empty());
  EXPECT_FALSE(logged(said)) << "the next frames and waves stay quiet";
}

TEST_F(EntryPointMarkers, ClearingTurnsEveryMarkerOffAndRestartsThePulse) {
  m_markers->setMarker(3, true);
  m_markers->setMarker(7, false);
  EXPECT_TRUE(m_markers->isMarkerOn(3));
  EXPECT_FALSE(m_markers->isMarkerOn(7));
  m_markers->update(0.3f);
  m_markers->clear();
  EXPECT_FALSE(m_markers->isMarkerOn(3));
  EXPECT_FLOAT_EQ(m_markers->getAlpha(), 1.0f);
  EXPECT_FALSE(m_markers->isRising());
  EXPECT_TRUE(drawn().empty());
}

}  // namespace
}  // namespace HudTest
