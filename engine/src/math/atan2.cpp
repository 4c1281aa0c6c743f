// The angle of (x, y) as the float the C library's double atan2 rounds to,
// bit for bit, without paying for the library's general double path: about a
// thousand calls a battle step aim units, guns and bullets.
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "math/mathutil.h"

namespace {

// atan(i / 64) for i = 0..64, each the double nearest the true value.
constexpr Double kAtanAt[65] = {
    0.0, 0x1.fff555bbb729bp-7, 0x1.ffd55bba97625p-6,
    0x1.7fb818430da2ap-5, 0x1.ff55bb72cfdeap-5, 0x1.3f59f0e7c559dp-4,
    0x1.7ee182602f10fp-4, 0x1.be39ebe6f07c3p-4, 0x1.fd5ba9aac2f6ep-4,
    0x1.1e1fafb043727p-3, 0x1.3d6eee8c6626cp-3, 0x1.5c9811e3ec26ap-3,
    0x1.7b97b4bce5b02p-3, 0x1.9a6a8e96c8626p-3, 0x1.b90d7529260a2p-3,
    0x1.d77d5df205736p-3, 0x1.f5b75f92c80ddp-3, 0x1.09dc597d86362p-2,
    0x1.18bf5a30bf178p-2, 0x1.278372057ef46p-2, 0x1.362773707ebccp-2,
    0x1.44aa436c2af0ap-2, 0x1.530ad9951cd4ap-2, 0x1.614840309cfe2p-2,
    0x1.6f61941e4def1p-2, 0x1.7d5604b63b3f7p-2, 0x1.8b24d394a1b25p-2,
    0x1.98cd5454d6b18p-2, 0x1.a64eec3cc23fdp-2, 0x1.b3a911da65c6cp-2,
    0x1.c0db4c94ec9f0p-2, 0x1.cde53432c1351p-2, 0x1.dac670561bb4fp-2,
    0x1.e77eb7f175a34p-2, 0x1.f40dd0b541418p-2, 0x1.0039c73c1a40cp-1,
    0x1.0657e94db30d0p-1, 0x1.0c6145b5b43dap-1, 0x1.1255d9bfbd2a9p-1,
    0x1.1835a88be7c13p-1, 0x1.1e00babdefeb4p-1, 0x1.23b71e2cc9e6ap-1,
    0x1.2958e59308e31p-1, 0x1.2ee628406cbcap-1, 0x1.345f01cce37bbp-1,
    0x1.39c391cd4171ap-1, 0x1.3f13fb89e96f4p-1, 0x1.445065b795b56p-1,
    0x1.4978fa3269ee1p-1, 0x1.4e8de5bb6ec04p-1, 0x1.538f57b89061fp-1,
    0x1.587d81f732fbbp-1, 0x1.5d58987169b18p-1, 0x1.6220d115d7b8ep-1,
    0x1.66d663923e087p-1, 0x1.6b798920b3d99p-1, 0x1.700a7c5784634p-1,
    0x1.748978fba8e0fp-1, 0x1.78f6bbd5d315ep-1, 0x1.7d528289fa093p-1,
    0x1.819d0b7158a4dp-1, 0x1.85d69576cc2c5p-1, 0x1.89ff5ff57f1f8p-1,
    0x1.8e17aa99cc05ep-1, 0x1.921fb54442d18p-1};

// pi and pi / 2 rounded to double.
constexpr Double kPi = 0x1.921fb54442d18p+1;
constexpr Double kHalfPi = 0x1.921fb54442d18p+0;

// atan2 of (|y|, x) is base + sign * atan(small / big): by whether |y| > |x|
// (twice) and x < 0 (once), 0 + it, pi - it, pi/2 - it, pi/2 + it.
constexpr Double kQuadrantBase[4] = {0.0, kPi, kHalfPi, kHalfPi};
constexpr Double kQuadrantSign[4] = {1.0, -1.0, -1.0, 1.0};

// The Taylor coefficients 1/3, 1/5 and 1/7 of atan, rounded to double.
constexpr Double kThird = 0x1.5555555555555p-2;
constexpr Double kFifth = 0x1.999999999999ap-3;
constexpr Double kSeventh = 0x1.2492492492492p-3;

// The quick path takes magnitudes within 2^-100..2^100 and ratios of at least
// 2^-100 (or 0): every step then stays clear of overflow and subnormals, and
// the angle, when not 0, of float's subnormals.
constexpr Float kLargest = 0x1p100f;
constexpr Float kSmallest = 0x1p-100f;

// A double of [2^e, 2^(e+1)) lies halfway between two floats when the low 29
// bits of its pattern are 2^28. Within kDoubt units of that the angle is left
// to the library.
constexpr std::uint64_t kFloatStepMask = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfFloatStep = std::uint64_t{1} << 28;
constexpr std::uint64_t kDoubt = 64;

// Adding 1.5 * 2^23 to a float below 2^22 leaves its nearest integer in the
// low bits of the sum.
constexpr Float kRounder = 0x1.8p23f;

Float libraryAtan2(Float y, Float x) {
  return static_cast<Float>(std::atan2(static_cast<Double>(y), static_cast<Double>(x)));
}

template <class To, class From>
To bitsAs(From from) {
  static_assert(sizeof(To) == sizeof(From), "same size");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace

// Why the float is the library's (u = 2^-53, the double rounding unit):
// - the breakpoint c = i/64 comes from an estimate of t = small / big good to
//   2^-11 (the reciprocal instruction's 1.5 * 2^-12 on any x86-64), so
//   |t - c| < 2^-6.8; the remainder r = (small - c big) / (big + c small) has
//   exact products and three roundings: 3u relative. atan(t) = atan(c) + atan(r)
//   exactly.
// - atan(r) by its Taylor terms to r^7 misses by under r^9/9 < 2^-57 r. For
//   i = 0 every error is relative to the result; for i > 0 the result exceeds
//   atan(2^-7.1) > 2^-7.2, so r's 3u * 2^-6.8 is under 2^-51 relative. With
//   atan(c) correctly rounded (u/2) and the sums' roundings, the first-octant
//   angle is within 2^-50 relative.
// - the quadrant's pi or pi/2 (off by under u) and two more roundings, on a
//   result of at least pi/4 whenever they apply, keep it within 2^-49.5.
// - the library's double is within one unit in the last place: 2^-52.
// In units of the last place of ours (at least 2^-53 relative) the true angle
// and the library's double both lie within 14 of ours. kDoubt is 64: when ours
// is farther than that from halfway between two floats, both round to the same
// float, across a power of two too, where the nearest halfway point lies 2^27
// units off. Otherwise (about one input in four million) the library
// decides. Zeros of both, infinities, NaNs and extreme magnitudes take the
// library's path for its conventions.
Float mathAtan2(Float y, Float x) {
  const Float ay = std::fabs(y), ax = std::fabs(x);
  const Float big = std::max(ax, ay);
  const Float small = std::min(ax, ay);
  if (!(ax <= kLargest && ay <= kLargest && big >= kSmallest && (small == 0.0f || small * kLargest >= big)))
    return libraryAtan2(y, x);

  const Float estimate = small * 64.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(big)));
  const Float rounded = estimate + kRounder;
  const int i = static_cast<int>(bitsAs<std::uint32_t>(rounded) & 0x7Fu);
  const Double c = static_cast<Double>(rounded - kRounder) * (1.0 / 64.0);
  const Double s = small, b = big;
  const Double r = (s - c * b) / (b + c * s);
  const Double r2 = r * r;
  const Double r4 = r2 * r2;
  const Double rest = r + r * r2 * ((r2 * kFifth - kThird) - r4 * kSeventh);

  // Looked up rather than branched on: the directions come in no order.
  const int kind = (ay > ax ? 2 : 0) + (x < 0.0f ? 1 : 0);
  const Double sign = kQuadrantSign[kind];
  const Double angle = (kQuadrantBase[kind] + sign * kAtanAt[i]) + sign * rest;
  if (((bitsAs<std::uint64_t>(angle) - (kHalfFloatStep - kDoubt)) & kFloatStepMask) <= 2 * kDoubt)
    return libraryAtan2(y, x);
  return std::copysign(static_cast<Float>(angle), y);
}
