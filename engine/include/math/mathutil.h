#pragma once
// Constants and Float forms of the scalar functions, rounding, signs and
// bit flags.
#include "core/types.h"

constexpr Float mathPi = 3.1415927f;
constexpr Float mathTwoPi = 6.2831855f;
constexpr Float mathHalfPi = 1.5707964f;
constexpr Float mathDegToRad = 0.017453292f;

// x + 0.5 truncated toward zero: 2.5 gives 3, -0.4 and -1.2 give 0.
Int roundToInt(const Float& x);
// x truncated toward zero and held within Int's range; 0 for a value that is
// not a number. Numbers from data and profiles reach ints only through this,
// since a plain cast of one beyond the range is undefined.
Int saturateToInt(Double x);
Int signInt(Int a);
// 0 also for a value that is not a number.
Float signFloat(Float x);
inline Float square(Float x) { return x * x; }
inline Float cross2(Float a, Float b, Float c, Float d) { return a * d - b * c; }

// Each calls the double-precision function and returns it as a Float.
Float mathSin(Float x);
Float mathCos(Float x);
Float mathTan(Float x);
Float mathAtan(Float x);
// The angle of (x, y), in (-pi, pi]: the same float as the others' way, by a
// shorter path that leaves to the library only the rare input it cannot round
// for sure.
Float mathAtan2(Float y, Float x);
Float mathExp(Float x);
Float mathLog(Float x);
Float mathPow(Float a, Float b);
Float mathCeil(Float x);
Float mathFloor(Float x);
Float mathAbs(Float x);

// pi at or below -1 (and for NaN), 0 at or above 1.
Float safeAcos(Float x);
// -pi/2 at or below -1, pi/2 at or above 1.
Float safeAsin(Float x);

// a unchanged when it shares a bit with b, else a with b's bits added.
Int setFlag(Int a, Int b);
// a - b when a shares a bit with b, else a unchanged.
Int clearFlag(Int a, Int b);
