/*
 * Holds one mission's waves, its decoration prototypes with their placed objects, and the base
 * box. load rebuilds prototypes and objects from the background element and loads the box. addWave
 * appends waves, and startWave picks and resets one against the events hook. update then steps the
 * box, the prototypes and the current wave on the time since that wave started, and it reports
 * whether the wave is done.
 */
#include "game/world/missionmanager.h"

#include "game/world/battleevents.h"
#include "game/world/box.h"
#include "game/world/wave.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

// The events hook may be null. startWave checks it before clearing markers but hands it on to the
// waves as is.
cMissionManager::cMissionManager(iBattleEvents* events) : m_events(events), m_box(std::make_unique<cBox>()) {}

cMissionManager::~cMissionManager() = default;

// The box is left alone here, since its own load resets its flash.
void cMissionManager::clear() {
  m_waves.clear();
  m_prototypes.clear();
  m_objects.clear();
  m_current = 0;
  m_wave_time = 0.0f;
  m_done = false;
}

void cMissionManager::load(Engine::iXML* background, const Vector2& offset) {
  // Clearing first makes each load replace the previous mission's waves, prototypes and objects
  // instead of adding to them.
  clear();
  Engine::iXML* list = nullptr;
  if (background && background->getChild("objectslist", list)) {
    const UInt count = list->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      // Children that cannot be read are skipped, so prototype indices count only the readable
      // ones.
      if (!list->getChildAt(i, element, nullptr) || !element) continue;
      auto prototype = std::make_unique<gfxAnimation2>(element);
      prototype->setPosition(*prototype->getPosition() + offset);
      prototype->setPlaying(true);
      m_prototypes.push_back(std::move(prototype));
    }
  }
  if (background && background->getChild("objects", list)) {
    const UInt count = list->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      if (!list->getChildAt(i, element, nullptr) || !element) continue;
      PlacedObject object;
      fromString(object.id, element->getAttribute(L"id"));
      // Off the layouts' coordinates an object keeps the play area's corner.
      readInRange(*element, L"position", object.position, -kMaxLayoutCoordinate, kMaxLayoutCoordinate,
                  element->getFileName().c_str());
      // The offset is added after the range check, so the bounds apply to layout coordinates.
      object.position = object.position + offset;
      m_objects.push_back(object);
    }
  }
  m_box->load(background, offset);
}

void cMissionManager::addWave(std::unique_ptr<cWave> wave) {
  if (wave) m_waves.push_back(std::move(wave));
}

void cMissionManager::startWave(UInt index) {
  m_wave_time = 0.0f;
  m_done = false;
  // Entry markers are cleared even when there are no waves to start.
  if (m_events) m_events->clearEntryMarkers();
  if (m_waves.empty()) return;
  // The index wraps around the wave count. With 5 waves, index 7 starts wave 2.
  m_current = static_cast<Int>(index % m_waves.size());
  m_waves[static_cast<std::size_t>(m_current)]->reset(m_events);
}

void cMissionManager::hitBase(Float level) { m_box->hit(level); }

Bool cMissionManager::update(Float dt) {
  m_box->update(dt);
  // A prototype placed several times animates once.
  for (auto& prototype : m_prototypes) prototype->update(dt);
  m_wave_time += dt;
  // A mission without waves reports done on every update.
  if (m_waves.empty()) {
    m_done = true;
    return m_done;
  }
  // The wave gets the total time since its start, not the step, so it schedules its entries
  // against one growing clock.
  m_done = m_waves[static_cast<std::size_t>(m_current)]->update(m_wave_time, m_events);
  return m_done;
}

Bool cMissionManager::hasNextWaveKind(Int kind) const {
  const std::size_t next = static_cast<std::size_t>(m_current) + 1;
  // Unlike startWave, this does not wrap. On the last wave it reports no kind.
  if (next >= m_waves.size()) return false;
  return m_waves[next]->hasKind(kind);
}

void cMissionManager::draw() {
  m_box->draw();
  // Without prototypes the placed objects have nothing to show.
  if (m_prototypes.empty()) return;
  // Object ids wrap around the prototype count. With 3 prototypes, id 4 draws prototype 1 at the
  // object's position.
  for (const PlacedObject& object : m_objects)
    m_prototypes[object.id % m_prototypes.size()]->drawAt(object.position.x, object.position.y);
}

void cMissionManager::setTint(UInt colour) {
  // Objects sharing a prototype share its colour, so the last call wins, and all of them get the
  // same colour here anyway.
  if (!m_prototypes.empty())
    for (const PlacedObject& object : m_objects) m_prototypes[object.id % m_prototypes.size()]->setColor(colour);
  m_box->setTint(colour);
}
