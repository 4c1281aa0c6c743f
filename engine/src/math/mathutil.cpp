/*
 * Provides scalar helpers: Float wrappers around the Double forms of the standard functions,
 * rounding and clamping to Int, sign tests, domain-clamped inverse trigonometry and bit flag
 * updates.
 */
#include "math/mathutil.h"

#include <cmath>
#include <limits>

// Adds 0.5 and then truncates toward zero: 2.5 gives 3, and -2.5 gives -2.
Int roundToInt(const Float& x) { return saturateToInt(x + 0.5f); }

// NaN maps to 0, and values at or beyond the Int limits clamp to those limits, so the final cast
// always stays in range.
Int saturateToInt(Double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<Double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (x <= static_cast<Double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(x);
}

Int signInt(Int a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }

Float signFloat(Float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

Float mathSin(Float x) { return static_cast<Float>(std::sin(static_cast<Double>(x))); }
Float mathCos(Float x) { return static_cast<Float>(std::cos(static_cast<Double>(x))); }
Float mathTan(Float x) { return static_cast<Float>(std::tan(static_cast<Double>(x))); }
Float mathAtan(Float x) { return static_cast<Float>(std::atan(static_cast<Double>(x))); }
Float mathExp(Float x) { return static_cast<Float>(std::exp(static_cast<Double>(x))); }
Float mathLog(Float x) { return static_cast<Float>(std::log(static_cast<Double>(x))); }
Float mathPow(Float a, Float b) {
  return static_cast<Float>(std::pow(static_cast<Double>(a), static_cast<Double>(b)));
}
Float mathCeil(Float x) { return static_cast<Float>(std::ceil(static_cast<Double>(x))); }
Float mathFloor(Float x) { return static_cast<Float>(std::floor(static_cast<Double>(x))); }
Float mathAbs(Float x) { return static_cast<Float>(std::fabs(static_cast<Double>(x))); }

Float safeAcos(Float x) {
  // Written as !(x > -1.0f) so that NaN, like anything at or below -1, returns pi.
  if (!(x > -1.0f)) return mathPi;
  if (x >= 1.0f) return 0.0f;
  return static_cast<Float>(std::acos(static_cast<Double>(x)));
}

Float safeAsin(Float x) {
  if (x <= -1.0f) return -mathHalfPi;
  if (x >= 1.0f) return mathHalfPi;
  return static_cast<Float>(std::asin(static_cast<Double>(x)));
}

// Returns a unchanged when it shares any bit with b, and otherwise ORs b in.
Int setFlag(Int a, Int b) { return (a & b) ? a : (a | b); }

// Subtracting b equals clearing it only when every bit of b is set in a. Example: a 6 and b 2 give
// 4.
Int clearFlag(Int a, Int b) { return (a & b) ? a - b : a; }
