#pragma once
// Fast approximations: inverse square roots from the float's bit pattern and
// polynomial sine, cosine, tangent and arc functions. The polynomials take
// their argument unchanged, without range reduction.
#include <cstdint>
#include <cstring>

#include "core/types.h"
#include "math/mathutil.h"

namespace Engine::fastmath {

inline std::uint32_t bitsOf(Float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline Float floatOf(std::uint32_t bits) {
  Float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace Engine::fastmath

// About 1 / sqrt(x) for x >= 0, one refinement step.
inline Float fastInvSqrt(Float x) {
  using namespace Engine::fastmath;
  const Float y = floatOf((0xBE800000u - bitsOf(x)) >> 1);
  return y * (1.47f - 0.47f * x * y * y);
}

// About 1 / sqrt(x) for x >= 0, two refinement steps.
inline Float fastInvSqrt2(Float x) {
  using namespace Engine::fastmath;
  const std::uint32_t j = 0xBE800000u - bitsOf(x);
  // The shift keeps the sign bit, so the first guess is negative for small x;
  // clearing the sign bit afterwards makes the step come out positive.
  const Float y0 = floatOf((j >> 1) | (j & 0x80000000u));
  const Float step = y0 * (1.47f - 0.47f * x * y0 * y0);
  const Float y1 = floatOf(bitsOf(step) & 0x7FFFFFFFu);
  return 0.5f * y1 * (3.0f - x * y1 * y1);
}

// x * fastInvSqrt2(x): 0 for 0, exact for 4.
inline Float fastSqrt(Float x) { return x * fastInvSqrt2(x); }

inline Float fastSin(Float x) {
  const Float x2 = x * x;
  return x * (1.0f + x2 * (-0.16605f + x2 * 0.00761f));
}

inline Float fastSinPrecise(Float x) {
  const Float x2 = x * x;
  return x * (1.0f + x2 * (-0.16666667f + x2 * (0.008333332f + x2 * (-0.000198409f +
                                                                     x2 * (2.7526e-06f + x2 * -2.39e-08f)))));
}

inline Float fastCos(Float x) {
  const Float x2 = x * x;
  return 1.0f + x2 * (-0.4967f + x2 * 0.03705f);
}

inline Float fastCosPrecise(Float x) {
  const Float x2 = x * x;
  return 1.0f + x2 * (-0.5f + x2 * (0.04166664f + x2 * (-0.0013888397f + x2 * (2.47609e-05f + x2 * -2.605e-07f))));
}

inline Float fastTan(Float x) {
  const Float x2 = x * x;
  return x * (1.0f + x2 * (0.31755f + x2 * 0.2033f));
}

inline Float fastTanPrecise(Float x) {
  const Float x2 = x * x;
  return x * (1.0f +
              x2 * (0.3333314f +
                    x2 * (0.1333924f +
                          x2 * (0.05337406f + x2 * (0.02456509f + x2 * (0.002900525f + x2 * 0.009516809f))))));
}

inline Float fastAtan(Float x) {
  const Float x2 = x * x;
  return x * (0.999866f + x2 * (-0.3302995f + x2 * (0.180141f + x2 * (-0.085133f + x2 * 0.0208351f))));
}

inline Float fastAtanPrecise(Float x) {
  const Float x2 = x * x;
  return x * (1.0f +
              x2 * (-0.33333147f +
                    x2 * (0.19993551f +
                          x2 * (-0.142089f +
                                x2 * (0.10656264f +
                                      x2 * (-0.07528964f +
                                            x2 * (0.042909615f + x2 * (-0.016165737f + x2 * 0.0028662258f))))))));
}

// sqrt(1 - x) times a cubic in x, for x in [0, 1].
inline Float fastAcos(Float x) {
  const Float r = (1.0f - x) * fastInvSqrt2(1.0f - x);
  return r * (1.5707288f + x * (-0.2121144f + x * (0.074261f + x * -0.0187293f)));
}

inline Float fastAsin(Float x) {
  const Float r = (1.0f - x) * fastInvSqrt2(1.0f - x);
  return mathHalfPi - r * (1.5707288f + x * (-0.2121144f + x * (0.074261f + x * -0.0187293f)));
}
