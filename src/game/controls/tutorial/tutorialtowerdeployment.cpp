/*
 * Fills in the deployment cycle. begin starts it from the towers bar's button for type 0 while no
 * tower stands, goal converts a battlefield point to the screen on every call, and the step ends
 * as soon as the towers manager counts a tower.
 */
#include "game/controls/tutorial/tutorialtowerdeployment.h"

#include "common/appmode.h"
#include "common/appservices.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/battlefield.h"
#include "game/controls/panzoom.h"
#include "game/controls/towersbar.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

const char* const kTag = "tower_deployment";
constexpr Float kDefaultSpeed = 50.0f;
constexpr UInt kDemonstratedType = 0;

Bool towerStands(const iBattlefield& game) { return game.getTowers() && game.getTowers()->getTowerCount() > 0; }

}  // namespace

cTutorialTowerDeployment::cTutorialTowerDeployment(Engine::iXML* document)
    : cTutorialDemonstration(kTutorialDeployment, findElement(document, kTag), kDefaultSpeed) {
  // Looked up again because the base constructor does not keep the element.
  Engine::iXML* element = findElement(document, kTag);
  if (!element) return;
  fromString(m_source_delta, element->getAttribute(L"source_delta"));
  fromString(m_world_target, element->getAttribute(L"target"));
}

Bool cTutorialTowerDeployment::begin(iBattlefield& game) {
  cTowersManager* towers = game.getTowers();
  if (!towers || towerStands(game) || !g_towers_hierarchy) return false;
  Vector2 icon;
  if (game.getTowersBar()) game.getTowersBar()->getTowerIconPosition(kDemonstratedType, icon);
  m_source = icon + m_source_delta;
  m_position = m_source;
  // The demonstrated tower is owned by this step and moved to the pointer by step on each update.
  m_tower = towers->createTower(kDemonstratedType, g_towers_hierarchy->getTower(kDemonstratedType), &m_position);
  return true;
}

Vector2 cTutorialTowerDeployment::goal(iBattlefield& game) const {
  Vector2 to = m_world_target;
  // Converted on each call, so panning or zooming during the move redirects the pointer.
  if (game.getPanZoom()) game.getPanZoom()->worldToScreen(to);
  return to;
}

Bool cTutorialTowerDeployment::isDone(iBattlefield& game) const { return towerStands(game); }

void cTutorialTowerDeployment::draw() {
  iBattlefield* game = getBattlefield();
  if (m_state != kShowing || !game || game->isInputBlocked() || !isVisible()) return;
  if (getCurrentAppMode() != kModeBattlefield) return;
  // The tower shows from the move through the restart, so it is not under the pointer while the
  // pointer presses on the button.
  drawDemonstration(*game, kMove, kRestart);
}
