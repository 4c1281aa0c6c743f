#pragma once
// A curve's value from its keys: clamped to the first and last keys, linear
// or smoothstep between the first key whose successor's time reaches x and
// that successor. Inline, so that the particle loops that read curves over
// life do not call out for each particle.
#include <cstddef>
#include <memory>

#include "platform/particles/pyro_format.h"

namespace PyroParticles {

// What the particle loops pass for the keys a look-up reads: nothing.
struct UncountedKeys {
  void operator()() const {}
};

// A curve's keys, found in as many reads as the logarithm of their count: a
// file may hold millions of keys, and each particle reads several curves a
// frame. Keys out of order are searched through the latest successor's time
// up to each key, which rises whatever the keys do and first reaches x at
// the same key as the successors' own times.
class CurveKeys {
 public:
  // The keys stay the curve's, which must outlive this.
  explicit CurveKeys(const Curve& curve);
  // What the index of such a curve takes, to be counted before it is made:
  // nothing when the times a search reads never fall.
  static std::size_t indexBytes(const Curve& curve);

  // visit() is called for each key whose time is compared with x.
  template <typename Visit = UncountedKeys>
  float at(float x, Visit visit = {}) const {
    const CurveKey* keys = m_keys;
    const std::size_t count = m_count;
    if (count == 0) return 0.0f;
    if (count == 1) return keys[0].value;
    visit();
    if (!(x > keys[0].time)) return keys[0].value;
    visit();
    if (x >= keys[count - 1].time) return keys[count - 1].value;
    const float* latest = m_latest.get();
    const std::size_t next = latest ? successorReaching(x, [latest](std::size_t k) { return latest[k - 1]; }, visit)
                                    : successorReaching(x, [keys](std::size_t k) { return keys[k].time; }, visit);
    const CurveKey& p = keys[next - 1];
    const CurveKey& n = keys[next];
    const float span = n.time - p.time;
    // p's time is below x and n's at least x, so only a time that is no
    // number leaves no span: take n.
    float t = span > 0.0f ? (x - p.time) / span : 1.0f;
    if (m_smooth) t = t * t * (3.0f - 2.0f * t);
    return p.value + (n.value - p.value) * t;
  }

 private:
  // The first key from the second on whose time, as timeOf gives it, is not
  // below x; the last key when none before it is. timeOf rises with k.
  template <typename TimeOf, typename Visit>
  std::size_t successorReaching(float x, TimeOf timeOf, Visit& visit) const {
    std::size_t low = 1, high = m_count - 1;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      visit();
      if (timeOf(middle) < x) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  const CurveKey* m_keys;
  std::size_t m_count;
  // For the second key to the last but one, the latest time up to it (a
  // time that is no number counts as the latest of all: a comparison with it
  // never finds it below x); null when their times never fall, as their own
  // times then rise and are searched.
  std::unique_ptr<float[]> m_latest;
  bool m_smooth;
};

// A curve of exactly two keys, with what CurveKeys::at works out from them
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
