/*
 * Reads a unit's troop cargo from its type element, then releases the troops once the unit is
 * marked destroyed. Each release spawns one troop through the enemy manager at the recorded path
 * and distance, with this carrier's colour and wave factors. The broken hull animation advances
 * and is drawn only while troops remain. The inline update in the header calls release only when
 * the unit is destroyed and the count is not zero.
 */
#include "game/combat/troopcarrier.h"

#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "system/datavalue.h"
#include "system/gfxanimation.h"
#include "xml/xml.h"

namespace {

// The troops one carrier may hold, the last enemy type id and the longest
// pause between two troops leaving it, in seconds.
constexpr Int kMaxTroops = 100;
constexpr Int kLastEnemyType = 8;
constexpr Float kMaxDeltaTime = 60.0f;

}  // namespace

cTroopCarrier::cTroopCarrier(Engine::iXML* type_element, UInt colour) { load(type_element, colour); }

void cTroopCarrier::load(Engine::iXML* type_element, UInt colour) {
  m_colour = colour;
  Engine::iXML* element = nullptr;
  // Without the element the count stays 0, so update never releases anything and draw never draws.
  if (!type_element || !type_element->getChild("troop_carrier", element) || !element) return;
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"count", m_count, 0, kMaxTroops, file);
  // A zero count returns before the animation is made. Release and draw are reached only with a
  // nonzero count, so they never touch the missing animation.
  if (m_count <= 0) {
    m_count = 0;
    return;
  }
  // A contain_id of -1 lets the count run down without spawning anything.
  readInRange(*element, L"contain_id", m_contain_id, -1, kLastEnemyType, file);
  readInRange(*element, L"delta_time", m_delta_time, 0.0f, kMaxDeltaTime, file);
  m_destroyed_animation = std::make_unique<gfxAnimation>(element, "base_destroyed");
  m_destroyed_animation->setPlaying(true);
}

cTroopCarrier::~cTroopCarrier() = default;

void cTroopCarrier::markDestroyed(Int path_id, Float distance) {
  m_destroyed = true;
  m_path_id = path_id;
  m_distance = distance;
}

void cTroopCarrier::release(Float dt) {
  // The timer starts at 0, so the first troop leaves on the first step after the death. For
  // example, with delta_time 2 and dt 0.5 the next one leaves four steps later, when the timer
  // reaches 0 again.
  m_timer -= dt;
  if (m_timer <= 0.0f) {
    m_timer = m_delta_time;
    // The count drops even when nothing spawns, so the carrier always empties.
    --m_count;
    cEnemyManager* enemies = cEnemyManager::instance();
    if (enemies && m_contain_id >= 0) {
      if (cEnemyBase* troop = enemies->spawn(static_cast<UInt>(m_contain_id), m_colour, m_path_id, m_distance))
        troop->applyWaveFactors(m_factors);
    }
  }
  m_destroyed_animation->update(dt);
}

void cTroopCarrier::draw(const Vector2& position, Float heading) {
  if (m_destroyed && m_count != 0) m_destroyed_animation->drawTransformed(position.x, position.y, heading, 1.0f, 0.0f);
}
