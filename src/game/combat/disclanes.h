#pragma once
// Four discs tested at once for the range searches, with the same
// arithmetic as a test of one: the discs kept by coordinate (padded to whole
// fours with discs that are no numbers, which no comparison takes), their
// squared distances from a point, and which of them a range reaches. The
// compiler's vector types keep this portable; where SSE2 is there, its
// mask and square-root instructions do the lanes' bits and roots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/types.h"
#include "math/vector2.h"

namespace DiscLanes {

constexpr std::size_t kLanes = 4;
using Lanes = Float __attribute__((vector_size(kLanes * sizeof(Float))));
using Mask = Int __attribute__((vector_size(kLanes * sizeof(Float))));

inline Lanes load(const Float* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// Bit k set where lane k is set.
inline UInt laneBits(Mask mask) {
#ifdef __SSE2__
  return static_cast<UInt>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(mask))));
#else
  return static_cast<UInt>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

// Lane by lane, chosen where the mask is set and otherwise elsewhere.
inline Lanes select(Mask where, Lanes chosen, Lanes otherwise) {
  return reinterpret_cast<Lanes>((where & reinterpret_cast<Mask>(chosen)) |
                                 (~where & reinterpret_cast<Mask>(otherwise)));
}

// The least and the most of four lanes that are numbers.
inline Float least(Lanes lanes) { return std::min({lanes[0], lanes[1], lanes[2], lanes[3]}); }
inline Float most(Lanes lanes) { return std::max({lanes[0], lanes[1], lanes[2], lanes[3]}); }

// The discs' places and radii by coordinate.
struct Columns {
  std::vector<Float> x, y, radius;

  // The first count discs of the list (each with x, y and radius).
  template <typename Disc>
  void assign(const std::vector<Disc>& discs, std::size_t count) {
    resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      x[i] = discs[i].x;
      y[i] = discs[i].y;
      radius[i] = discs[i].radius;
    }
  }

  // Room for count discs, to be filled, with the padding after them set:
  // the discs are written once, not filled first.
  void resize(std::size_t count) {
    const std::size_t padded = (count + kLanes - 1) / kLanes * kLanes;
    const Float none = std::numeric_limits<Float>::quiet_NaN();
    for (std::vector<Float>* column : {&x, &y, &radius}) {
      column->resize(padded);
      std::fill(column->begin() + static_cast<std::ptrdiff_t>(count), column->end(), none);
    }
  }

  // The squared distances of the four discs from start on.
  Lanes squared(std::size_t start, const Vector2& point) const {
    const Lanes dx = load(x.data() + start) - point.x;
    const Lanes dy = load(y.data() + start) - point.y;
    return dx * dx + dy * dy;
  }
  Lanes radii(std::size_t start) const { return load(radius.data() + start); }
};

// The square roots of four squares, each as std::sqrt gives it.
inline Lanes roots(Lanes squares) {
#ifdef __SSE2__
  return reinterpret_cast<Lanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(squares)));
#else
  for (std::size_t lane = 0; lane < kLanes; ++lane) squares[lane] = std::sqrt(squares[lane]);
  return squares;
#endif
}

// Which of four discs (bit k for the k-th) are in reach of the range: the
// reach (radius plus range) above 0 and the squared distance below its square.
inline UInt inReach(Lanes squared, Lanes radii, Float range) {
  const Lanes reach = radii + range;
  return laneBits((reach > 0.0f) & (squared < reach * reach));
}

}  // namespace DiscLanes
