/*
 * Reads an offset and an effect name from the element, spawns that effect through the effects
 * manager and keeps a handle to it. Each follow() call turns the offset by the unit's heading and
 * moves the emitter there. The destructor asks the manager to remove the emitter only while the
 * handle still holds it.
 */
#include "game/combat/smoke.h"

#include <cmath>

#include "common/explodingmanager.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

constexpr Float kMaxOffset = 1000.0f;

}  // namespace

cSmoke::cSmoke(Engine::iXML* element) {
  if (element) {
    readInRange(*element, L"position", m_offset, -kMaxOffset, kMaxOffset, element->getFileName().c_str());
    m_name = wideToUtf8(element->getAttribute(L"name"));
  }
  if (cExplodingManager* effects = cExplodingManager::instance()) {
    m_emitter = effects->keep(effects->spawnEffect(m_name.c_str()));
    m_emitter_at = m_emitter.get();
  }
}

cSmoke::~cSmoke() {
  cExplodingManager* effects = cExplodingManager::instance();
  if (effects && m_emitter) effects->removeEmitter(m_emitter.get());
}

void cSmoke::follow(const Vector2& unit_position, const Turn& heading) {
  m_world_position = heading.apply(unit_position, m_offset);
  if (m_emitter) m_emitter_at->setPosition(&m_world_position);
}
