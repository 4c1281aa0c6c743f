#pragma once
// The units' places in the order of the enemy manager's list, kept side by
// side (place, radius, id, type) so that a blast is tested against them
// without visiting every unit: four at a time, with the same arithmetic as
// the test of one unit (d the length of the difference, reached when
// d <= radius + blast). The remaining path and whether the unit could be
// targeted, as they were when the places were made, let the towers' order
// be made without visiting the units either; a unit killed since is still
// marked targetable here.
#include <memory>
#include <vector>

#include "core/types.h"
#include "game/combat/disclanes.h"
#include "math/vector2.h"

class cEnemyBase;

class cEnemyPlaces {
 public:
  void assign(const std::vector<std::unique_ptr<cEnemyBase>>& units);
  void clear();

  std::size_t size() const { return m_count; }
  Float getX(std::size_t index) const { return m_discs.x[index]; }
  Float getY(std::size_t index) const { return m_discs.y[index]; }
  Float getRadius(std::size_t index) const { return m_discs.radius[index]; }
  UInt getId(std::size_t index) const { return m_ids[index]; }
  UInt getType(std::size_t index) const { return m_types[index]; }
  UInt getRemainingPath(std::size_t index) const { return m_remaining[index]; }
  Bool wasTargetable(std::size_t index) const { return m_targetable[index] != 0; }

  // visit(index) for every unit, in list order, that the blast around the
  // point reaches or whose id is target_id (0: none).
  template <typename Visit>
  void forEachReached(const Vector2& point, Float blast, UInt target_id, Visit&& visit) const {
    for (std::size_t start = 0; start < m_count; start += DiscLanes::kLanes) {
      UInt bits = reached(start, point, blast);
      if (target_id != 0) bits |= DiscLanes::laneBits(ids(start) == target_id);
      for (; bits != 0; bits &= bits - 1) visit(start + static_cast<std::size_t>(__builtin_ctz(bits)));
    }
  }

 private:
  using IdLanes = UInt __attribute__((vector_size(DiscLanes::kLanes * sizeof(UInt))));

  // Bit k set where the k-th of the four units from start on is reached.
  UInt reached(std::size_t start, const Vector2& point, Float blast) const {
    const DiscLanes::Lanes d = DiscLanes::roots(m_discs.squared(start, point));
    return DiscLanes::laneBits(d <= m_discs.radii(start) + blast);
  }
  IdLanes ids(std::size_t start) const;

  std::size_t m_count = 0;
  // Padded to whole fours: places that are no numbers, id 0.
  DiscLanes::Columns m_discs;
  std::vector<UInt> m_ids;
  std::vector<UInt> m_types;
  std::vector<UInt> m_remaining;
  std::vector<UInt> m_targetable;
};
