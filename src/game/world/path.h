#pragma once
// One road of the enemies: the base points of a mission file turned into a
// uniform cubic B-spline and sampled once into a dense list of points. An
// enemy's progress is a fractional sample index; the entry markers take the
// first sample as the point where enemies appear; the level tool draws its
// roads along the same samples.
//
// Neighbouring samples are at least half a world unit apart in x or y, so
// one index step is about half to three quarters of a unit of travel.
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

class cPath {
 public:
  cPath() = default;
  // Room for that many base points.
  explicit cPath(Int capacity);
  virtual ~cPath() = default;

  void setId(Int id) { m_id = id; }
  Int getId() const { return m_id; }
  void addPoint(const Vector2& point) { m_base.push_back(point); }

  // Adds the two phantom ends (from three base points on), so that the curve
  // starts at the first point and ends at the last, and samples the curve.
  // Fewer than four base points after that leave the path without samples.
  Bool prepare();
  // Moves the base points and the samples by the offset, after prepare: the
  // battle samples a file's points as they were weighed, then places them.
  void translate(const Vector2& offset);
  // The point of a segment at t in [0, 1].
  void splinePoint(UInt segment, Float t, Vector2& out) const;
  // The point at a fractional sample index, blended between its two
  // samples; false (out untouched) outside 0 .. count. Inline, as every unit
  // asks it every step.
  Bool pointAt(Float index, Vector2& out) const {
    const std::size_t count = m_samples.size();
    // The count is a whole number, so an index below it has its floor below
    // it too, and that floor is its truncation: one conversion each way,
    // where the portable floor takes a dozen instructions.
    if (!(index >= 0.0f && index < static_cast<Float>(count))) return false;
    const LongLong truncated = static_cast<LongLong>(index);
    const Float whole = static_cast<Float>(truncated);
    const std::size_t i = static_cast<std::size_t>(truncated);
    const std::size_t j = i + 1 < count ? i + 1 : i;
    const Float f = index - whole;
    out = m_samples[i] + (m_samples[j] - m_samples[i]).scaledBy(f);
    return true;
  }

  // At least the samples prepare keeps of these base points (phantom ends
  // added as prepare adds them), found from the points alone: a file's paths
  // are weighed before any is sampled. Each kept sample lies half a unit on
  // from the one before in x or y (0.4 on the curve, allowing for rounding),
  // and a segment's curve moves no farther in x (or y) than
  // (|p1 - p0| + 4 |p2 - p1| + |p3 - p2|) / 6 of its points' x (or y), so
  // it keeps at most 1 + the sum / 0.4, and never more than its 1,001
  // steps.
  static std::size_t samplesAtMost(const std::vector<Vector2>& base);

  Int getSampleCount() const { return static_cast<Int>(m_samples.size()); }
  const std::vector<Vector2>& getSamples() const { return m_samples; }
  const std::vector<Vector2>& getBasePoints() const { return m_base; }

 private:
  Int m_id = -1;
  std::vector<Vector2> m_base;
  std::vector<Vector2> m_samples;
};
