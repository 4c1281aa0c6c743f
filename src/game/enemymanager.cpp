/*
 * Keeps the world and camera pointers, but every operation does nothing: spawn always refuses with
 * false, and getKind answers -1 for every type.
 */
#include "game/enemymanager.h"

cEnemyManager::cEnemyManager(cWorld* world, cPanZoom* pan_zoom) : m_world(world), m_pan_zoom(pan_zoom) {}

Bool cEnemyManager::spawn(UInt type, UInt colour, Int path_id, const EnemyFactors& factors) {
  (void)type;
  (void)colour;
  (void)path_id;
  (void)factors;
  return false;
}

Int cEnemyManager::getKind(UInt type) const {
  (void)type;
  return -1;
}

void cEnemyManager::update(Float dt) { (void)dt; }

void cEnemyManager::clear() {}
