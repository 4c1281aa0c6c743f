#include "game/combat/enemyplaces.h"

#include <cstring>
#include <limits>

#include "game/combat/enemybase.h"

void cEnemyPlaces::assign(const std::vector<std::unique_ptr<cEnemyBase>>& units) {
  m_count = units.size();
  const std::size_t padded = (m_count + DiscLanes::kLanes - 1) / DiscLanes::kLanes * DiscLanes::kLanes;
  const Float none = std::numeric_limits<Float>::quiet_NaN();
  m_discs.x.assign(padded, none);
  m_discs.y.assign(padded, none);
  m_discs.radius.assign(padded, none);
  m_ids.assign(padded, 0);
  m_types.assign(padded, 0);
  m_remaining.assign(padded, 0);
  m_targetable.assign(padded, 0);
  // The units and the part that tells whether they live lie apart in
  // memory: asked for a few units ahead.
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < m_count; ++i) {
    if (i + 2 * kAhead < m_count) __builtin_prefetch(units[i + 2 * kAhead].get());
    if (i + kAhead < m_count) __builtin_prefetch(&units[i + kAhead]->getTroopCarrier());
    const cEnemyBase& unit = *units[i];
    const Vector2& at = unit.getPosition();
    m_discs.x[i] = at.x;
    m_discs.y[i] = at.y;
    m_discs.radius[i] = unit.getRadius();
    m_ids[i] = unit.getId();
    m_types[i] = static_cast<UInt>(unit.getType());
    m_remaining[i] = unit.getRemainingPath();
    m_targetable[i] = unit.isTargetable() ? 1 : 0;
  }
}

void cEnemyPlaces::clear() { assign({}); }

cEnemyPlaces::IdLanes cEnemyPlaces::ids(std::size_t start) const {
  IdLanes lanes;
  std::memcpy(&lanes, m_ids.data() + start, sizeof lanes);
  return lanes;
}
