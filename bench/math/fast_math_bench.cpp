// Fast approximations against the C library: time per call, and the largest
// absolute and relative error over the range each one is meant for (as the
// counters max_abs_err and max_rel_err).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/fastmath.h"

namespace {

// A closed interval: samples includes both ends.
struct Range {
  Float low;
  Float high;
};

// n must be at least 2. Step i/(n-1) makes the last sample equal high up to float rounding; for
// example, 1024 samples over [-1, 1] are 2/1023 apart.
std::vector<Float> samples(Range r, std::size_t n) {
  std::vector<Float> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = r.low + (r.high - r.low) * static_cast<Float>(i) / (n - 1);
  return out;
}

// Errors are measured on 200001 points, far finer than the 1024 timed ones. The exact side gets
// the same float x widened to double, so rounding x itself never counts as error.
template <class F, class G>
void errors(benchmark::State& state, Range r, F fast, G exact) {
  Double abs_err = 0;
  Double rel_err = 0;
  for (Float x : samples(r, 200001)) {
    const Double e = exact(static_cast<Double>(x));
    const Double d = std::fabs(static_cast<Double>(fast(x)) - e);
    abs_err = std::max(abs_err, d);
    // Relative error is skipped where the exact value is within 1e-6 of zero, as for sin, atan or
    // asin at 0, so near-zero divisors cannot dominate.
    if (std::fabs(e) > 1e-6) rel_err = std::max(rel_err, d / std::fabs(e));
  }
  state.counters["max_abs_err"] = abs_err;
  state.counters["max_rel_err"] = rel_err;
}

// Only the 1024-sample loop is timed. The error pass runs after it, outside the timing.
template <class F, class G>
void run(benchmark::State& state, Range r, F fast, G exact) {
  const std::vector<Float> input = samples(r, 1024);
  for (auto _ : state) {
    for (Float x : input) benchmark::DoNotOptimize(fast(x));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * input.size());
  errors(state, r, fast, exact);
}

// Starting at 0.001 keeps inverse square root finite; the range spans six decades of input.
const Range kRoots{0.001f, 1000.0f};
// This is ±π/2 in float, the quarter over which sin and cos are checked.
const Range kQuarter{-1.5707964f, 1.5707964f};
// Tan is checked only over ±π/4, far from its pole at π/2.
const Range kEighth{-0.7853982f, 0.7853982f};
const Range kUnit{-1.0f, 1.0f};
// Acos and asin are measured only on [0, 1].
const Range kUnitPositive{0.0f, 1.0f};

Double invSqrt(Double x) { return 1.0 / std::sqrt(x); }

// The float overload of std::sqrt is used, so the library baseline's own float error shows in its
// counters too.
void BM_InvSqrt_Library(benchmark::State& s) { run(s, kRoots, [](Float x) { return 1.0f / std::sqrt(x); }, invSqrt); }
void BM_InvSqrt_Fast(benchmark::State& s) { run(s, kRoots, fastInvSqrt, invSqrt); }
void BM_InvSqrt_Fast2(benchmark::State& s) { run(s, kRoots, fastInvSqrt2, invSqrt); }
void BM_Sqrt_Library(benchmark::State& s) {
  run(s, kRoots, [](Float x) { return std::sqrt(x); }, [](Double x) { return std::sqrt(x); });
}
void BM_Sqrt_Fast(benchmark::State& s) { run(s, kRoots, fastSqrt, [](Double x) { return std::sqrt(x); }); }

// Named double wrappers give the template a single function to deduce. std::sin and the others are
// overload sets, which cannot be passed directly.
Double sinD(Double x) { return std::sin(x); }
Double cosD(Double x) { return std::cos(x); }
Double tanD(Double x) { return std::tan(x); }
Double atanD(Double x) { return std::atan(x); }
Double acosD(Double x) { return std::acos(x); }
Double asinD(Double x) { return std::asin(x); }

// std::sin(Float) picks the float overload, so the library and the fast version are timed at the
// same precision.
void BM_Sin_Library(benchmark::State& s) { run(s, kQuarter, [](Float x) { return std::sin(x); }, sinD); }
void BM_Sin_Fast(benchmark::State& s) { run(s, kQuarter, fastSin, sinD); }
void BM_Sin_FastPrecise(benchmark::State& s) { run(s, kQuarter, fastSinPrecise, sinD); }
void BM_Cos_Library(benchmark::State& s) { run(s, kQuarter, [](Float x) { return std::cos(x); }, cosD); }
void BM_Cos_Fast(benchmark::State& s) { run(s, kQuarter, fastCos, cosD); }
void BM_Cos_FastPrecise(benchmark::State& s) { run(s, kQuarter, fastCosPrecise, cosD); }
void BM_Tan_Library(benchmark::State& s) { run(s, kEighth, [](Float x) { return std::tan(x); }, tanD); }
void BM_Tan_Fast(benchmark::State& s) { run(s, kEighth, fastTan, tanD); }
void BM_Tan_FastPrecise(benchmark::State& s) { run(s, kEighth, fastTanPrecise, tanD); }
void BM_Atan_Library(benchmark::State& s) { run(s, kUnit, [](Float x) { return std::atan(x); }, atanD); }
void BM_Atan_Fast(benchmark::State& s) { run(s, kUnit, fastAtan, atanD); }
void BM_Atan_FastPrecise(benchmark::State& s) { run(s, kUnit, fastAtanPrecise, atanD); }
void BM_Acos_Library(benchmark::State& s) { run(s, kUnitPositive, [](Float x) { return std::acos(x); }, acosD); }
void BM_Acos_Fast(benchmark::State& s) { run(s, kUnitPositive, fastAcos, acosD); }
void BM_Asin_Library(benchmark::State& s) { run(s, kUnitPositive, [](Float x) { return std::asin(x); }, asinD); }
void BM_Asin_Fast(benchmark::State& s) { run(s, kUnitPositive, fastAsin, asinD); }

}  // namespace

BENCHMARK(BM_InvSqrt_Library);
BENCHMARK(BM_InvSqrt_Fast);
BENCHMARK(BM_InvSqrt_Fast2);
BENCHMARK(BM_Sqrt_Library);
BENCHMARK(BM_Sqrt_Fast);
BENCHMARK(BM_Sin_Library);
BENCHMARK(BM_Sin_Fast);
BENCHMARK(BM_Sin_FastPrecise);
BENCHMARK(BM_Cos_Library);
BENCHMARK(BM_Cos_Fast);
BENCHMARK(BM_Cos_FastPrecise);
BENCHMARK(BM_Tan_Library);
BENCHMARK(BM_Tan_Fast);
BENCHMARK(BM_Tan_FastPrecise);
BENCHMARK(BM_Atan_Library);
BENCHMARK(BM_Atan_Fast);
BENCHMARK(BM_Atan_FastPrecise);
BENCHMARK(BM_Acos_Library);
BENCHMARK(BM_Acos_Fast);
BENCHMARK(BM_Asin_Library);
BENCHMARK(BM_Asin_Fast);

