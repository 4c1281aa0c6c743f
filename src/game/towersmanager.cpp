/*
 * Only the built count and the hero-towers flag are kept. clearTowers zeroes the count, and
 * reapplyRecords sets the flag from getTowerCount, which is always 0, so the flag comes out true.
 */
#include "game/towersmanager.h"

#include "math/vector2.h"

cTowersManager::cTowersManager(cWorld* world, cPanZoom* pan_zoom) : m_world(world), m_pan_zoom(pan_zoom) {}

void cTowersManager::update(Float dt) { (void)dt; }

void cTowersManager::startDrag(Int type, Int mode) {
  (void)type;
  (void)mode;
}

void cTowersManager::clearTowers() { m_towers_built = 0; }

void cTowersManager::reapplyRecords() { m_hero_towers_changed = getTowerCount() == 0; }

void cTowersManager::destroyTowersOnPlaces(const std::vector<Vector2>& places) { (void)places; }
