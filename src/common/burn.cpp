/*
 * Reads burn levels, each a health threshold and an effect name, from an element's children and
 * keeps them sorted by rising threshold. setLevel picks the first level whose threshold lies above
 * the given health and, only when burning starts or stops, makes or drops a particle emitter for
 * that level. The emitter is given the address of m_position, so setPosition moves it by updating
 * that field, and draw draws the emitter when there is one.
 */
#include "common/burn.h"

#include <algorithm>

#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "math/convert.h"
#include "xml/xml.h"

cBurn::cBurn() = default;

cBurn::cBurn(Engine::iXML* node) {
  if (!node) return;
  const UInt count = node->getChildCount();
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    // Children that cannot be read are skipped and add no level.
    if (!node->getChildAt(i, child, nullptr) || !child) continue;
    cBurnLevel level;
    // Without the attribute the level keeps cBurnLevel's default threshold.
    if (child->getAttributes().count(L"threshold")) fromString(level.threshold, child->getAttribute(L"threshold"));
    level.effect = wideToUtf8(child->getAttribute(L"effect"));
    m_levels.push_back(level);
  }
  // A stable sort keeps levels with equal thresholds in file order, so the first of them written
  // is the one picked.
  std::stable_sort(m_levels.begin(), m_levels.end(),
                   [](const cBurnLevel& a, const cBurnLevel& b) { return a.threshold < b.threshold; });
}

cBurn::~cBurn() = default;

void cBurn::setLevel(Float health) {
  Int found = -1;
  for (std::size_t i = 0; i < m_levels.size(); ++i) {
    // As thresholds rise, the first one above the health is the lowest: with 0.3 and 0.6, health
    // 0.2 picks 0.3, health 0.5 picks 0.6, and 0.7 picks none.
    if (health < m_levels[i].threshold) {
      found = static_cast<Int>(i);
      break;
    }
  }
  const Bool burning = found >= 0;
  // Acts only when burning starts or stops; while burning, a new level keeps the emitter and level
  // chosen first.
  if (burning == m_active) return;
  m_active = burning;
  if (!burning) {
    m_emitter.reset();
    m_level = -1;
    return;
  }
  m_level = found;
  cExplodingManager* manager = cExplodingManager::instance();
  // Without the exploding manager there is no emitter, though the burn still counts as active.
  m_emitter = manager ? manager->createEmitter(m_levels[static_cast<std::size_t>(found)].effect.c_str(), &m_position)
                      : nullptr;
}

void cBurn::setPosition(const Vector2& position) {
  m_position = position;
  if (m_emitter) m_emitter->setPosition(&m_position);
}

void cBurn::draw() {
  if (m_emitter) m_emitter->draw(-1);
}
