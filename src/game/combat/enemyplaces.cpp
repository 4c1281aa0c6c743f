#include "game/combat/enemyplaces.h"

#include <algorithm>
#include <cstring>

#include "game/combat/enemybase.h"

void cEnemyPlaces::assign(const std::vector<std::unique_ptr<cEnemyBase>>& units) {
  m_count = units.size();
  // Every unit's fields are written below; only the padding is set here.
  m_discs.resize(m_count);
  const std::size_t padded = m_discs.x.size();
  for (std::vector<UInt>* column : {&m_ids, &m_types, &m_remaining, &m_targetable}) {
    column->resize(padded);
    std::fill(column->begin() + static_cast<std::ptrdiff_t>(m_count), column->end(), 0u);
  }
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
