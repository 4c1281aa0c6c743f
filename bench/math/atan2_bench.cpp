// mathAtan2 against the library's double atan2 rounded to float, the way it
// was computed before, over the same directions: battlefield offsets in every
// quadrant. Once as independent calls (throughput) and once with each call
// waiting for the one before (latency), as the game's aiming code mostly does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "math/mathutil.h"

namespace {

std::vector<std::pair<Float, Float>> battleOffsets() {
  std::mt19937 random(31);
  std::uniform_real_distribution<Float> offset(-1200.0f, 1200.0f);
  std::vector<std::pair<Float, Float>> out(1024);
  for (auto& [y, x] : out) {
    y = offset(random);
    x = offset(random);
  }
  return out;
}

template <class F>
void runAtan2(benchmark::State& state, F atan2) {
  const auto input = battleOffsets();
  for (auto _ : state) {
    for (const auto& [y, x] : input) benchmark::DoNotOptimize(atan2(y, x));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

// Each input waits for the angle before it: adding 0 times it cannot be left
// out, since the angle could be infinite or not a number.
template <class F>
void runAtan2Chained(benchmark::State& state, F atan2) {
  const auto input = battleOffsets();
  Float angle = 0.0f;
  for (auto _ : state) {
    for (const auto& [y, x] : input) angle = atan2(y + angle * 0.0f, x);
  }
  benchmark::DoNotOptimize(angle);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

Float libraryAtan2(Float y, Float x) {
  return static_cast<Float>(std::atan2(static_cast<Double>(y), static_cast<Double>(x)));
}

void BM_Atan2(benchmark::State& s) { runAtan2(s, mathAtan2); }
void BM_Atan2_Library(benchmark::State& s) { runAtan2(s, libraryAtan2); }
void BM_Atan2Chained(benchmark::State& s) { runAtan2Chained(s, mathAtan2); }
void BM_Atan2Chained_Library(benchmark::State& s) { runAtan2Chained(s, libraryAtan2); }

BENCHMARK(BM_Atan2);
BENCHMARK(BM_Atan2_Library);
BENCHMARK(BM_Atan2Chained);
BENCHMARK(BM_Atan2Chained_Library);

}  // namespace
