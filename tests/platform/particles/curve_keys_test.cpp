// A curve's value from its keys, as the runtime looks it up for each
// particle: the same value as the format's rule read word for word, for keys
// in any order, and a look-up that reads no more keys than the logarithm of
// their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "curve_keys.h"
#include "effect_builder.h"

namespace {

using namespace PyroTest;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kTiniest = std::numeric_limits<float>::denorm_min();

// The format's rule as written: one key, its value; at or before the first
// key's time the first value, at or after the last's the last value; else
// between the first key whose successor's time is at least x and that
// successor.
float ruleValue(const Curve& curve, float x) {
  const std::vector<CurveKey>& keys = curve.keys;
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys[0].value;
  if (x <= keys.front().time) return keys.front().value;
  if (x >= keys.back().time) return keys.back().value;
  std::size_t p = 0;
  while (!(keys[p + 1].time >= x)) ++p;
  const CurveKey& before = keys[p];
  const CurveKey& after = keys[p + 1];
  float s = (x - before.time) / (after.time - before.time);
  if (curve.smooth) s = s * s * (3.0f - 2.0f * s);
  return before.value + (after.value - before.value) * s;
}

bool sameValue(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keys whose times are given, each worth its index times 10.
Curve timed(std::vector<float> times, bool smooth = false) {
  Curve curve;
  for (std::size_t k = 0; k < times.size(); ++k) {
    curve.keys.push_back(CurveKey{times[k], static_cast<float>(k) * 10.0f, {}});
  }
  curve.smooth = smooth;
  return curve;
}

enum class Order { kRising, kPairsSwapped, kShuffled };

// count keys a step apart from 0: in order, each pair swapped (out of order
// all along, yet each successor only just past the key before), or moved
// about by a fixed shuffle: the same curve every run.
Curve many(std::size_t count, Order order, bool smooth = false) {
  std::vector<float> times(count);
  for (std::size_t k = 0; k < count; ++k) times[k] = static_cast<float>(k) * 0.25f;
  if (order == Order::kPairsSwapped) {
    for (std::size_t k = 1; k + 1 < count; k += 2) std::swap(times[k], times[k + 1]);
  }
  if (order == Order::kShuffled) {
    std::uint32_t state = 12345;
    for (std::size_t k = count; k > 1; --k) {
      state = state * 1664525u + 1013904223u;
      std::swap(times[k - 1], times[(state >> 8) % k]);
    }
  }
  return timed(std::move(times), smooth);
}

const char* nameOf(Order order) {
  switch (order) {
    case Order::kRising:
      return "in order";
    case Order::kPairsSwapped:
      return "pairs swapped";
    case Order::kShuffled:
      return "shuffled";
  }
  return "";
}

// Where a curve is asked: every key's time and the floats around it, the
// middles between neighbours, and far before and after.
std::vector<float> probesOf(const Curve& curve) {
  std::vector<float> xs = {-kInfinity, -kLargest, -1e9f, -1.0f, -0.0f, 0.0f, kTiniest, 0.5f, 1e9f, kLargest,
                           kInfinity};
  for (std::size_t k = 0; k < curve.keys.size(); ++k) {
    const float t = curve.keys[k].time;
    xs.insert(xs.end(), {t, std::nextafter(t, -kInfinity), std::nextafter(t, kInfinity)});
    if (k + 1 < curve.keys.size()) xs.push_back(t + (curve.keys[k + 1].time - t) * 0.5f);
  }
  // The middle between infinities is no number, which the rule leaves open.
  xs.erase(std::remove_if(xs.begin(), xs.end(), [](float x) { return std::isnan(x); }), xs.end());
  return xs;
}

struct CurveCase {
  const char* what;
  Curve curve;
};

std::vector<CurveCase> curveTable() {
  return {
      {"none", Curve()},
      {"one key", timed({0.7f})},
      {"two keys", timed({0, 1})},
      {"two keys, smooth", timed({0, 1}, true)},
      {"the shipped shape", timed({0, 0.1f, 0.3f, 0.6f, 0.9f, 1})},
      {"equal times", timed({0.5f, 0.5f, 0.5f})},
      {"a step", timed({0, 0.5f, 0.5f, 1})},
      {"duplicates", timed({0, 0.2f, 0.2f, 0.2f, 0.7f, 0.7f, 1})},
      {"all at one time", timed({0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f})},
      {"falling", timed({5, 4, 3, 2, 1, 0})},
      {"falling, smooth", timed({5, 4, 3, 2, 1, 0}, true)},
      {"a dip", timed({0, 0.8f, 0.2f, 0.9f, 0.1f, 1})},
      {"a spike", timed({0, 10, 0.1f, 0.2f, 0.3f, 1})},
      {"last before first", timed({1, 0.2f, 0.6f, 0.4f, 0})},
      {"equal ends", timed({0.5f, 0.1f, 0.9f, 0.5f})},
      {"negative times", timed({-3, -2.5f, -2.5f, -1, -0.0f})},
      {"signed zeros", timed({-0.0f, 0.0f, -0.0f, 0.0f, 1})},
      {"tiny gaps", timed({0, kTiniest, 2 * kTiniest, 3 * kTiniest, 1})},
      {"extremes", timed({-kLargest, -1, 0, 1, kLargest})},
      {"extremes out of order", timed({-kLargest, kLargest, -1, kLargest, 0, 1})},
      {"infinite ends", timed({-kInfinity, 0, 1, kInfinity})},
      {"infinities within", timed({0, kInfinity, -kInfinity, 0.5f, 1})},
      {"1,000 in order", many(1000, Order::kRising)},
      {"1,000 pairs swapped", many(1000, Order::kPairsSwapped)},
      {"1,001 pairs swapped, smooth", many(1001, Order::kPairsSwapped, true)},
      {"1,000 shuffled", many(1000, Order::kShuffled)},
      {"1,000 shuffled, smooth", many(1000, Order::kShuffled, true)},
  };
}

TEST(CurveKeys, EveryLookUpGivesTheFormatsValue) {
  for (const CurveCase& c : curveTable()) {
    const CurveKeys keys(c.curve);
    for (const float x : probesOf(c.curve)) {
      const float want = ruleValue(c.curve, x);
      ASSERT_PRED2(sameValue, keys.at(x), want) << c.what << " at " << x;
      ASSERT_PRED2(sameValue, c.curve.valueAt(x), want) << c.what << " at " << x;
    }
  }
}

// Counts the keys whose times a look-up reads.
struct KeyVisits {
  std::size_t* count;
  void operator()() const { ++*count; }
};

TEST(CurveKeys, ALookUpReadsTheLogarithmOfTheKeys) {
  const struct {
    std::size_t count;
    Order order;
  } rows[] = {{3, Order::kRising},       {6, Order::kRising},          {6, Order::kPairsSwapped},
              {1000, Order::kRising},    {1000, Order::kPairsSwapped}, {1000, Order::kShuffled},
              {20000, Order::kRising},   {20000, Order::kPairsSwapped}, {20000, Order::kShuffled},
              {std::size_t{1} << 21, Order::kRising}, {std::size_t{1} << 21, Order::kPairsSwapped}};
  for (const auto& row : rows) {
    const Curve curve = many(row.count, row.order);
    const CurveKeys keys(curve);
    // The ends, then a halving of the keys between them at each read.
    const auto bound = static_cast<std::size_t>(2 + std::ceil(std::log2(static_cast<double>(row.count))));
    std::size_t most = 0;
    const float last = static_cast<float>(row.count - 1) * 0.25f;
    for (int step = -4; step <= 1004; ++step) {
      std::size_t visits = 0;
      keys.at(last * static_cast<float>(step) / 1000.0f, KeyVisits{&visits});
      most = std::max(most, visits);
    }
    EXPECT_LE(most, bound) << row.count << " keys, " << nameOf(row.order);
  }
}

}  // namespace
