/*
 * Adds a row of particle emitters to a bullet, delta apart across its heading and centred on its
 * path. They ride with it while it flies and stay where it arrived. The bullet is finished only
 * once every emitter has died out, so it outlives its own damage step.
 */
#include "game/combat/bulletfireball.h"

#include <cmath>

#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "game/combat/bulletdefinition.h"

namespace {

constexpr Int kTrailBudget = 5;

}  // namespace

cBulletFireball::cBulletFireball(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim,
                                 Float power_factor)
    : cBulletBase(definition, from, aim, power_factor) {
  loadTrail(definition);
}

cBulletFireball::cBulletFireball(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim,
                                 UInt level, const cNode* node)
    : cBulletBase(definition, from, aim, level, node) {
  loadTrail(definition);
}

cBulletFireball::~cBulletFireball() = default;

Vector2 cBulletFireball::getTrailOffset(UInt j) const {
  // Emitter j sits j times delta, less half the row's width, along the heading's left normal. With
  // count 3 and delta 10 the offsets are -10, 0 and 10.
  const Float offset = m_delta * static_cast<Float>(j) - m_half_spread;
  return Vector2(-m_direction.s, m_direction.c).scaledBy(offset);
}

void cBulletFireball::loadTrail(const cBulletDefinition& definition) {
  const cBulletDefinition::Trail* trail = definition.getTrail();
  if (!trail) return;
  m_count = trail->count;
  m_delta = trail->delta;
  m_half_spread = m_delta * static_cast<Float>(m_count > 0 ? m_count - 1 : 0) * 0.5f;
  cExplodingManager* effects = cExplodingManager::instance();
  if (!effects) return;
  for (UInt i = 0; i < m_count; ++i) {
    const Vector2 point = m_position + getTrailOffset(i);
    if (auto emitter = effects->createEmitter(trail->effect.c_str(), &point)) {
      emitter->setAngle(m_direction.angle);
      m_emitters.push_back(std::move(emitter));
    }
  }
}

Bool cBulletFireball::update(Float dt) {
  const Float before = m_remaining;
  // The base steps only while some distance remains, and the emitters follow only in steps that do
  // not end in arrival, so they stay where the last step before arrival left them.
  const Bool arrived = before > 0.0f && cBulletBase::update(dt);
  Bool alive = false;
  for (std::size_t j = 0; j < m_emitters.size(); ++j) {
    if (before > 0.0f && !arrived) m_emitters[j]->setTranslation(m_position + getTrailOffset(static_cast<UInt>(j)));
    alive = alive || m_emitters[j]->isAlive();
  }
  // Finished only in a step that starts already arrived and finds no emitter alive. A bullet with
  // no emitters therefore ends one step after it arrives.
  return before <= 0.0f && !alive;
}

void cBulletFireball::draw() {
  cBulletBase::draw();
  for (auto& emitter : m_emitters) emitter->draw(kTrailBudget);
}
