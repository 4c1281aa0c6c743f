// mathAtan2 against the library's double atan2 rounded to float, the way it
// was computed before, over the same directions: battlefield offsets in every
// quadrant.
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

void BM_Atan2(benchmark::State& s) { runAtan2(s, mathAtan2); }
void BM_Atan2_Library(benchmark::State& s) {
  runAtan2(s, [](Float y, Float x) {
    return static_cast<Float>(std::atan2(static_cast<Double>(y), static_cast<Double>(x)));
  });
}

BENCHMARK(BM_Atan2);
BENCHMARK(BM_Atan2_Library);

}  // namespace
