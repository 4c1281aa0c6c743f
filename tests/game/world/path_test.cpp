// The enemies' roads: phantom ends, sampling at half a unit, and reading a
// point at a fractional index.
#include "game/world/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "log_capture.h"

namespace {

cPath makePath(std::initializer_list<Vector2> points) {
  cPath path(static_cast<Int>(points.size()));
  for (const Vector2& p : points) path.addPoint(p);
  path.prepare();
  return path;
}

TEST(Path, ThreePointsGetPhantomEndsSoTheCurveRunsFromTheFirstToTheLast) {
  const cPath path = makePath({{0, 0}, {100, 0}, {100, 100}});
  ASSERT_EQ(path.getBasePoints().size(), 5u);
  EXPECT_EQ(path.getBasePoints().front(), Vector2(-100, 0));
  EXPECT_EQ(path.getBasePoints().back(), Vector2(100, 200));
  const auto& samples = path.getSamples();
  ASSERT_GT(samples.size(), 100u);
  EXPECT_NEAR(samples.front().x, 0.0f, 1e-4f);
  EXPECT_NEAR(samples.front().y, 0.0f, 1e-4f);
  EXPECT_NEAR(samples.back().x, 100.0f, 0.75f);
  EXPECT_NEAR(samples.back().y, 100.0f, 0.75f);
}

TEST(Path, NeighbouringSamplesLieHalfAUnitApartInXOrY) {
  const cPath path = makePath({{-48, 400}, {150, 400}, {260, 230}, {440, 220}, {540, 460}});
  const auto& samples = path.getSamples();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const Float dx = std::fabs(samples[i].x - samples[i - 1].x);
    const Float dy = std::fabs(samples[i].y - samples[i - 1].y);
    EXPECT_GE(std::max(dx, dy), 0.5f) << i;
    EXPECT_LT(std::max(dx, dy), 1.0f) << i;
  }
}

TEST(Path, TwoPointsGiveNoPhantomsNoSamplesAndTheMessage) {
  Harness::cLogCapture log;
  const cPath path = makePath({{0, 0}, {100, 0}});
  EXPECT_EQ(path.getBasePoints().size(), 2u);
  EXPECT_EQ(path.getSampleCount(), 0);
  EXPECT_TRUE(log.saw("** Path should contain 4 or more base points!"));
  Vector2 out(7, 7);
  EXPECT_FALSE(path.pointAt(0.0f, out));
  EXPECT_EQ(out, Vector2(7, 7));
}

TEST(Path, CoincidingPointsCollapseIntoOneSample) {
  const cPath path = makePath({{5, 5}, {5, 5}, {5, 5}});
  EXPECT_EQ(path.getSampleCount(), 1);
}

TEST(Path, PointAtBlendsNeighboursAndStopsAtTheEnd) {
  const cPath path = makePath({{0, 0}, {300, 0}, {300, 300}});
  const Int count = path.getSampleCount();
  const auto& s = path.getSamples();
  struct Case {
    Float index;
    Bool found;
    Vector2 expected;
  };
  const Vector2 mid = s[0] + (s[1] - s[0]).scaledBy(0.5f);
  const Float last = static_cast<Float>(count - 1);
  for (const Case& c : {Case{0.0f, true, s[0]}, Case{0.5f, true, mid}, Case{last, true, s.back()},
                        Case{last + 0.75f, true, s.back()}, Case{static_cast<Float>(count), false, {}},
                        Case{std::nextafter(static_cast<Float>(count), 0.0f), true, s.back()},
                        Case{-0.0f, true, s[0]}, Case{1e30f, false, {}}, Case{INFINITY, false, {}},
                        Case{-INFINITY, false, {}}, Case{-0.25f, false, {}}, Case{NAN, false, {}}}) {
    Vector2 out(-1, -1);
    EXPECT_EQ(path.pointAt(c.index, out), c.found) << c.index;
    if (!c.found) continue;
    EXPECT_NEAR(out.x, c.expected.x, 1e-4f) << c.index;
    EXPECT_NEAR(out.y, c.expected.y, 1e-4f) << c.index;
  }
}

// What a file's base points are weighed at is never less than what prepare
// keeps of them: the sampling's own counts, a segment's 1,001 steps where
// its points lie far apart, coordinates where a Float's rounding could keep
// a sample at every step, damaged numbers, and straight roads along an axis,
// which keep the most samples a unit of their length.
TEST(Path, TheSamplesWeighedFromThePointsAreAtLeastThoseKept) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    // -1: only bounded by what is kept.
    LongLong weighed;
  };
  std::vector<Vector2> zigzag;
  for (Int i = 0; i < 40; ++i) zigzag.emplace_back(static_cast<Float>(i) * 10.0f, i % 2 == 0 ? 0.0f : 1000.0f);
  // Straight roads along an axis keep a sample at every half unit of their
  // length, the closest the weighing comes to what is kept.
  std::vector<Vector2> along_x;
  std::vector<Vector2> along_y;
  for (Int i = 0; i < 12; ++i) {
    along_x.emplace_back(static_cast<Float>(i) * 90.0f - 40.0f, 416.0f);
    along_y.emplace_back(300.0f, static_cast<Float>(i) * 70.0f);
  }
  std::vector<Vector2> far_out;
  for (Int i = 0; i < 6; ++i) far_out.emplace_back(3.0e6f + static_cast<Float>(i), 3.0e6f);
  const Case cases[] = {
      {"none", {}, 0},
      {"two", {{0, 0}, {100, 0}}, 0},
      {"three", {{0, 0}, {100, 0}, {100, 100}}, -1},
      {"road", {{-48, 416}, {150, 416}, {230, 200}, {450, 180}, {520, 380}, {560, 600}, {950, 400}}, -1},
      {"one point thrice", {{5, 5}, {5, 5}, {5, 5}}, 2},
      {"zigzag", zigzag, 39 * 1001},
      {"straight along x", along_x, -1},
      {"straight along y", along_y, -1},
      {"short straight", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, -1},
      {"far from the origin", far_out, 5 * 1001},
      {"not a number", {{0, 0}, {NAN, 0}, {100, 100}, {200, 0}}, 3 * 1001},
  };
  for (const Case& c : cases) {
    cPath path;
    for (const Vector2& p : c.points) path.addPoint(p);
    const std::size_t weighed = cPath::samplesAtMost(c.points);
    path.prepare();
    EXPECT_GE(weighed, static_cast<std::size_t>(path.getSampleCount())) << c.name;
    if (c.weighed >= 0) {
      EXPECT_EQ(weighed, static_cast<std::size_t>(c.weighed)) << c.name;
    }
  }
}

}  // namespace
