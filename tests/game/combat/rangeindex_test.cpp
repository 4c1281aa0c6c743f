// The range index answers as the scan of every disc it replaces (the first
// disc in order that is in reach and accepted: the towers' targets), and the
// chained discs as the chained scan (the units' search for a tower), on
// random fields of several shapes, with the edges that matter: rejected
// discs, discs in order along roads (whose runs are passed over whole) and
// crowds, searches from and before a disc, a point grazing a run's edge, negative radii and ranges, places that are not numbers, points far
// outside the field; and a walker that keeps its last scan's memo gets the
// fresh scan's answer every step.
#include "game/combat/rangeindex.h"

#include "game/combat/chaineddiscs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace CombatTest {
namespace {

Bool inReach(const RangeDisc& disc, const Vector2& point, Float range) {
  const Float reach = disc.radius + range;
  const Float dx = disc.x - point.x, dy = disc.y - point.y;
  return reach > 0.0f && dx * dx + dy * dy < reach * reach;
}

Int scanFirst(const std::vector<RangeDisc>& discs, const Vector2& point, Float range,
              const std::vector<Bool>& accepted, std::size_t from = 0, std::size_t until = ~std::size_t{0}) {
  for (std::size_t i = from; i < std::min(discs.size(), until); ++i)
    if (inReach(discs[i], point, range) && accepted[i]) return static_cast<Int>(i);
  return cRangeIndex::kNone;
}

// The units' search for a tower as a plain scan: every disc in reach of the
// current range is taken and the range becomes its distance.
Int scanChained(const std::vector<RangeDisc>& discs, const Vector2& point, Float range) {
  Float best = range;
  Int taken = cChainedDiscs::kNone;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    if (!inReach(discs[i], point, best)) continue;
    const Float dx = discs[i].x - point.x, dy = discs[i].y - point.y;
    best = std::sqrt(dx * dx + dy * dy);
    taken = static_cast<Int>(i);
  }
  return taken;
}

struct Field {
  const char* name;
  Int discs;
  Float width, height;
  Float min_radius, max_radius;
  // Discs on a few horizontal roads instead of anywhere.
  Bool roads;
  // Every disc snapped to a 64-unit grid (towers on their cells).
  Bool cells;
  // The discs in order along x, as units by remaining path on roads are:
  // runs of them lie close together.
  Bool along;
};

std::vector<RangeDisc> randomDiscs(const Field& field, std::mt19937& random) {
  std::uniform_real_distribution<Float> x(0.0f, field.width), y(0.0f, field.height);
  std::uniform_real_distribution<Float> radius(field.min_radius, field.max_radius);
  std::uniform_int_distribution<Int> road(0, 3);
  std::vector<RangeDisc> discs;
  for (Int i = 0; i < field.discs; ++i) {
    RangeDisc disc{x(random), field.roads ? 160.0f + 150.0f * static_cast<Float>(road(random)) : y(random),
                   radius(random)};
    if (field.cells) {
      disc.x = 32.0f + 64.0f * std::floor(disc.x / 64.0f);
      disc.y = 32.0f + 64.0f * std::floor(disc.y / 64.0f);
    }
    discs.push_back(disc);
  }
  if (field.along)
    std::sort(discs.begin(), discs.end(), [](const RangeDisc& a, const RangeDisc& b) { return a.x > b.x; });
  return discs;
}

TEST(RangeIndex, AnswersAsTheScanOfEveryDiscOnRandomFields) {
  const Field fields[] = {
      {"units on roads", 500, 1024.0f, 768.0f, 8.0f, 30.0f, true, false, false},
      {"units on roads in order", 500, 1024.0f, 768.0f, 8.0f, 30.0f, true, false, true},
      {"a crowd in order", 300, 100.0f, 50.0f, 0.0f, 10.0f, false, false, true},
      {"towers on cells", 100, 1024.0f, 768.0f, 15.0f, 40.0f, false, true, false},
      {"a crowd in one cell", 200, 20.0f, 20.0f, 0.0f, 10.0f, false, false, false},
      {"a wide field", 300, 20000.0f, 600.0f, 5.0f, 30.0f, false, false, false},
      {"negative radii", 150, 800.0f, 800.0f, -60.0f, 40.0f, false, false, false},
      {"large radii", 120, 1024.0f, 768.0f, 100.0f, 400.0f, false, true, false},
      {"one disc", 1, 1024.0f, 768.0f, 20.0f, 20.0f, false, false, false},
  };
  std::mt19937 random(20261214);
  for (const Field& field : fields) {
    for (Int layout = 0; layout < 20; ++layout) {
      const std::vector<RangeDisc> discs = randomDiscs(field, random);
      cRangeIndex index;
      index.assign(discs);
      cChainedDiscs chained;
      chained.assign(discs);
      std::uniform_real_distribution<Float> around_x(-200.0f, field.width + 200.0f);
      std::uniform_real_distribution<Float> around_y(-200.0f, field.height + 200.0f);
      std::uniform_real_distribution<Float> range(-50.0f, 400.0f);
      std::bernoulli_distribution accept(0.7);
      for (Int ask = 0; ask < 200; ++ask) {
        const Vector2 point(around_x(random), around_y(random));
        const Float r = range(random);
        std::vector<Bool> accepted(discs.size());
        for (std::size_t i = 0; i < accepted.size(); ++i) accepted[i] = accept(random);
        ASSERT_EQ(index.findFirst(point, r, [&](Int i) { return accepted[static_cast<std::size_t>(i)]; }),
                  scanFirst(discs, point, r, accepted))
            << field.name << ", layout " << layout << ", at " << point.x << " " << point.y << ", range " << r;
        ASSERT_EQ(chained.find(point, r), scanChained(discs, point, r))
            << field.name << ", layout " << layout << ", at " << point.x << " " << point.y << ", range " << r;
        // Searched again behind a disc turned down afterwards, and only
        // before a disc already known to pass: from and until inside the
        // first discs read in order, past them and past the end.
        std::uniform_int_distribution<Int> bound(0, static_cast<Int>(discs.size()) + 2);
        const Int behind = bound(random);
        const Int before = bound(random);
        ASSERT_EQ(index.findFirst(point, r, [&](Int i) { return accepted[static_cast<std::size_t>(i)]; }, behind),
                  scanFirst(discs, point, r, accepted, static_cast<std::size_t>(behind)))
            << field.name << ", layout " << layout << ", at " << point.x << " " << point.y << ", range " << r
            << ", from " << behind;
        ASSERT_EQ(
            index.findFirst(point, r, [&](Int i) { return accepted[static_cast<std::size_t>(i)]; }, behind, before),
            scanFirst(discs, point, r, accepted, static_cast<std::size_t>(behind), static_cast<std::size_t>(before)))
            << field.name << ", layout " << layout << ", at " << point.x << " " << point.y << ", range " << r
            << ", from " << behind << " until " << before;
      }
    }
  }
}

// Walkers at the speeds of units and faster, over towers on cells and over
// odd fields, each keeping its memo: every step's answer is the fresh
// scan's, and the memo does answer some steps on its own.
TEST(ChainedDiscs, AMemoAnswersAsAFreshScanAlongAWalk) {
  const Field fields[] = {
      {"towers on cells", 100, 1024.0f, 768.0f, 15.0f, 40.0f, false, true, false},
      {"negative radii", 60, 800.0f, 800.0f, -60.0f, 40.0f, false, false, false},
      {"large radii", 50, 1024.0f, 768.0f, 100.0f, 400.0f, false, true, false},
      {"a crowd", 40, 60.0f, 60.0f, 0.0f, 10.0f, false, false, false},
      {"far out", 30, 20000.0f, 20000.0f, 5.0f, 30.0f, false, false, false},
  };
  std::mt19937 random(20261215);
  Int answered = 0;
  for (const Field& field : fields) {
    std::uniform_real_distribution<Float> x(0.0f, field.width), y(0.0f, field.height);
    std::uniform_real_distribution<Float> speed(0.001f, 4.0f), turn(-0.3f, 0.3f), range(-20.0f, 300.0f);
    std::uniform_real_distribution<Float> unit(0.0f, 1.0f);
    for (Int layout = 0; layout < 10; ++layout) {
      const std::vector<RangeDisc> discs = randomDiscs(field, random);
      cChainedDiscs chained;
      chained.assign(discs);
      for (Int walker = 0; walker < 10; ++walker) {
        cChainedDiscs::Memo memo;
        Vector2 at(x(random), y(random));
        Float heading = 6.2831853f * unit(random);
        const Float step = speed(random);
        Float reach = range(random);
        for (Int t = 0; t < 400; ++t) {
          heading += turn(random);
          at = at + Vector2(std::cos(heading), std::sin(heading)).scaledBy(step);
          // Now and then the range changes or the walker jumps.
          if (unit(random) < 0.01f) reach = range(random);
          if (unit(random) < 0.01f) at = Vector2(x(random), y(random));
          const UInt discs_before = memo.discs;
          const Vector2 scanned_at = memo.at;
          ASSERT_EQ(chained.find(at, reach, memo), scanChained(discs, at, reach))
              << field.name << ", layout " << layout << ", walker " << walker << ", step " << t;
          if (memo.discs == discs_before && memo.at.x == scanned_at.x && memo.at.y == scanned_at.y) ++answered;
        }
      }
    }
  }
  EXPECT_GT(answered, 0);
}

// A walker grazing the edge of a disc's reach in steps far smaller than
// the rounding of the distances, and a memo carried to other discs.
TEST(ChainedDiscs, AMemoHoldsOnlyAwayFromTheEdgeAndForItsOwnDiscs) {
  const std::vector<RangeDisc> discs{{100.0f, 100.0f, 20.0f}, {160.0f, 100.0f, 20.0f}, {400.0f, 400.0f, 30.0f}};
  cChainedDiscs chained;
  chained.assign(discs);
  cChainedDiscs::Memo memo;
  // The first disc's reach with range 50 ends at x = 30.
  for (Float x = 29.99f; x < 30.01f; x = std::nextafter(x, 31.0f)) {
    const Vector2 at(x, 100.0f);
    ASSERT_EQ(chained.find(at, 50.0f, memo), scanChained(discs, at, 50.0f)) << x;
  }
  // The same place asked of other discs scans them.
  const Vector2 at(380.0f, 400.0f);
  EXPECT_EQ(chained.find(at, 10.0f, memo), 2);
  cChainedDiscs moved;
  moved.assign({{1000.0f, 1000.0f, 20.0f}});
  EXPECT_EQ(moved.find(at, 10.0f, memo), cChainedDiscs::kNone);
  chained.assign({{390.0f, 400.0f, 5.0f}});
  EXPECT_EQ(chained.find(at, 10.0f, memo), 0);
}

// A point grazing the reach of the disc that makes its run's box edge, in
// steps of one float: the run is read whenever the disc is in reach.
TEST(RangeIndex, ARunIsPassedOverOnlyWhereNoneOfItsDiscsIsReached) {
  std::vector<RangeDisc> discs(cRangeIndex::kBlock, RangeDisc{400.3f, 250.7f, 10.0f});
  discs[5] = RangeDisc{100.3f, 100.7f, 20.1f};
  discs.push_back(RangeDisc{100.3f, 100.7f, 20.1f});
  cRangeIndex index;
  index.assign(discs);
  const std::vector<Bool> all(discs.size(), true);
  Int reached = 0;
  // The reach with range 50.3 ends near x = 29.9 (and y = 30.3 below).
  for (Float x = 29.89f; x < 29.91f; x = std::nextafter(x, 31.0f)) {
    for (const Vector2& point : {Vector2(x, 100.7f), Vector2(100.3f, x + 0.4f)}) {
      const Int found = index.findFirst(point, 50.3f, [](Int) { return true; });
      ASSERT_EQ(found, scanFirst(discs, point, 50.3f, all)) << point.x << " " << point.y;
      reached += found == 5 ? 1 : 0;
    }
  }
  EXPECT_GT(reached, 0);
}

TEST(RangeIndex, PlacesAndRangesThatAreNoNumbersFindNothingAndBreakNothing) {
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  const Float infinity = std::numeric_limits<Float>::infinity();
  // Far discs first, so that the odd ones share a run with far ones and
  // the last of them begin the next run.
  std::vector<RangeDisc> discs(cRangeIndex::kBlock - 2, RangeDisc{5000.0f, 5000.0f, 20.0f});
  for (const RangeDisc& disc : {RangeDisc{100.0f, 100.0f, 20.0f}, RangeDisc{nan, 50.0f, 20.0f},
                                RangeDisc{infinity, 0.0f, 20.0f}, RangeDisc{300.0f, 120.0f, 20.0f}})
    discs.push_back(disc);
  cRangeIndex index;
  index.assign(discs);
  const std::vector<Bool> all(discs.size(), true);
  struct Case {
    Vector2 point;
    Float range;
  };
  for (const Case& c : {Case{Vector2(110.0f, 100.0f), 30.0f}, Case{Vector2(110.0f, 100.0f), nan},
                        Case{Vector2(nan, 100.0f), 30.0f}, Case{Vector2(110.0f, 100.0f), infinity},
                        Case{Vector2(-infinity, 0.0f), 1000.0f}, Case{Vector2(290.0f, 120.0f), 1.0e30f}}) {
    EXPECT_EQ(index.findFirst(c.point, c.range, [](Int) { return true; }), scanFirst(discs, c.point, c.range, all))
        << c.point.x << " " << c.point.y << " " << c.range;
    cChainedDiscs chained;
    chained.assign(discs);
    EXPECT_EQ(chained.find(c.point, c.range), scanChained(discs, c.point, c.range))
        << c.point.x << " " << c.point.y << " " << c.range;
  }
  index.clear();
  EXPECT_EQ(index.findFirst(Vector2(100.0f, 100.0f), 50.0f, [](Int) { return true; }), cRangeIndex::kNone);
}

}  // namespace
}  // namespace CombatTest
