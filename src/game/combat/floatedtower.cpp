/*
 * Owns the dragged tower from startFromTower until release hands it back; in between, follow sets
 * it each frame at the pointer plus the read offset, divided by the camera's zoom so the offset
 * keeps one size on screen.
 */
#include "game/combat/floatedtower.h"

#include "game/combat/camera.h"
#include "game/combat/towerbase.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

constexpr Float kMaxDelta = 1000.0f;

}  // namespace

cFloatedTower::cFloatedTower(Engine::iXML* document, const iCamera* camera) : m_camera(camera) {
  // The dragged tower stays near the pointer, where a release builds it.
  if (document)
    readInRange(*document, L"floating_tower_delta_ipad", m_delta, -kMaxDelta, kMaxDelta,
                document->getFileName().c_str());
}

cFloatedTower::~cFloatedTower() = default;

void cFloatedTower::follow(Float dt, const Vector2& pointer) {
  m_pointer = pointer;
  if (!m_tower) return;
  // No camera or a zoom of 0 or less counts as 1; at zoom 2 an offset of (40, 0) moves the tower
  // 20 world units.
  const Float zoom = m_camera && m_camera->getZoom() > 0.0f ? m_camera->getZoom() : 1.0f;
  m_tower->setPosition(pointer + m_delta.scaledBy(1.0f / zoom));
  m_tower->update(dt, false);
}

void cFloatedTower::startFromTower(std::unique_ptr<cTowerBase> tower, Int mode) {
  m_tower = std::move(tower);
  m_mode = mode;
  if (m_tower) {
    m_tower->setOnField(false);
    m_origin = m_tower->getPosition();
  }
}

std::unique_ptr<cTowerBase> cFloatedTower::release() {
  m_mode = 0;
  return std::move(m_tower);
}
