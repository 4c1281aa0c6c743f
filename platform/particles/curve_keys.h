#pragma once
// A curve's value from its keys: clamped to the first and last keys, linear
// or smoothstep between neighbours. Inline, so that the particle loops that
// read curves over life do not call out for each particle.
#include <cstddef>

#include "platform/particles/pyro_format.h"

namespace PyroParticles {

inline float keysValueAt(const CurveKey* keys, std::size_t count, bool smooth, float x) {
  if (count == 0) return 0.0f;
  if (count == 1 || !(x > keys[0].time)) return keys[0].value;
  if (x >= keys[count - 1].time) return keys[count - 1].value;
  std::size_t i = 0;
  while (i + 2 < count && keys[i + 1].time < x) ++i;
  const CurveKey& p = keys[i];
  const CurveKey& n = keys[i + 1];
  const float span = n.time - p.time;
  // Keys out of order in a damaged file: take the later key.
  float t = span > 0.0f ? (x - p.time) / span : 1.0f;
  if (smooth) t = t * t * (3.0f - 2.0f * t);
  return p.value + (n.value - p.value) * t;
}

// A curve of exactly two keys, with what keysValueAt works out from them
// found once: the same operations on the same values, so the same results.
struct TwoKeys {
  float firstTime = 0, firstValue = 0, lastTime = 0, lastValue = 0;
  float span = 0, rise = 0;  // lastTime - firstTime, lastValue - firstValue
  bool smooth = false;
  // From 0 to 1 (most curves over life): x less 0 divided by 1 is x itself.
  bool unit = false;

  static TwoKeys of(const CurveKey* keys, bool smooth) {
    TwoKeys two;
    two.firstTime = keys[0].time;
    two.firstValue = keys[0].value;
    two.lastTime = keys[1].time;
    two.lastValue = keys[1].value;
    two.span = two.lastTime - two.firstTime;
    two.rise = two.lastValue - two.firstValue;
    two.smooth = smooth;
    two.unit = two.firstTime == 0.0f && two.span == 1.0f;
    return two;
  }

  float at(float x) const {
    if (!(x > firstTime)) return firstValue;
    if (x >= lastTime) return lastValue;
    float t = unit ? x : (span > 0.0f ? (x - firstTime) / span : 1.0f);
    if (smooth) t = t * t * (3.0f - 2.0f * t);
    return firstValue + rise * t;
  }
};

}  // namespace PyroParticles
