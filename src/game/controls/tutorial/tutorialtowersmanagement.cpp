/*
 * Fills in the management cycle from the battlefield to the first hero slot. begin picks the model
 * tower, creates its copy and queues the slot hint, and goal returns a fixed screen target.
 * onArrival, onRestart and onHide drive the slots' drop preview, and the destructor clears it. The
 * step ends once the slots report a stored tower.
 */
#include "game/controls/tutorial/tutorialtowersmanagement.h"

#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/battlefield.h"
#include "game/controls/panzoom.h"
#include "game/controls/towersbar.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

// The element gives no default of its own; the deployment's keeps the
// pointer moving.
constexpr Float kDefaultSpeed = 50.0f;
const char* const kTag = "towers_management";
constexpr UInt kTipHeroSlot = 5;
// A point over no slot: the preview there clears every slot's.
const Vector2 kNowhere(-100.0f, -100.0f);

cHeroSlots* heroSlots(const iBattlefield& game) {
  return game.getTowersBar() ? game.getTowersBar()->getHeroSlots() : nullptr;
}

}  // namespace

cTutorialTowersManagement::cTutorialTowersManagement(Engine::iXML* document)
    : cTutorialDemonstration(kTutorialManagement, findElement(document, kTag), kDefaultSpeed) {
  if (Engine::iXML* element = findElement(document, kTag))
    fromString(m_target_delta, element->getAttribute(L"target_delta"));
}

cTutorialTowersManagement::~cTutorialTowersManagement() {
  iBattlefield* game = getBattlefield();
  // The preview is cleared only when a battlefield with hero slots exists at destruction.
  if (cHeroSlots* slots = game ? heroSlots(*game) : nullptr) slots->highlightDropTarget(nullptr, kNowhere);
}

Bool cTutorialTowersManagement::begin(iBattlefield& game) {
  cTowersManager* towers = game.getTowers();
  cHeroSlots* slots = heroSlots(game);
  if (!g_game_state || !g_game_state->m_manage_towers || !towers || !slots || !g_towers_hierarchy) return false;
  const cTowerBase* model = nullptr;
  for (const cTowerBase* tower : towers->getTowers())
    if (!model || tower->getExperience() >= model->getExperience()) model = tower;
  Vector2 target;
  // With no tower or no first slot, begin refuses and is tried again on the next update.
  if (!model || !slots->getFirstSlotPosition(target)) return false;
  // The world point is kept so that each restart converts it with the view of that moment.
  m_world_source = model->getPosition();
  m_source = m_world_source;
  if (game.getPanZoom()) game.getPanZoom()->worldToScreen(m_source);
  m_position = m_source;
  const UInt type = static_cast<UInt>(model->getType());
  m_tower = towers->createTower(type, g_towers_hierarchy->getTower(type), &m_position);
  // Not blocking: a hint that holds the screen took the player's first drag
  // to the slot for its dismissal.
  if (g_tool_tip) g_tool_tip->queueTip(kTipHeroSlot, target, false);
  // The tip points at the slot itself, while the pointer aims at the slot plus target_delta, fixed
  // in screen units.
  m_target = target + m_target_delta;
  return true;
}

Vector2 cTutorialTowersManagement::goal(iBattlefield& game) const {
  (void)game;
  return m_target;
}

void cTutorialTowersManagement::onArrival(iBattlefield& game) {
  if (cHeroSlots* slots = heroSlots(game)) slots->highlightDropTarget(m_tower.get(), m_position);
}

void cTutorialTowersManagement::onRestart(iBattlefield& game) {
  m_position = m_world_source;
  // Unlike the base restart, the source is recomputed from the world point, so a pan since begin
  // moves it.
  if (game.getPanZoom()) game.getPanZoom()->worldToScreen(m_position);
  if (cHeroSlots* slots = heroSlots(game)) slots->highlightDropTarget(m_tower.get(), m_position);
}

void cTutorialTowersManagement::onHide(iBattlefield& game) {
  if (cHeroSlots* slots = heroSlots(game)) slots->highlightDropTarget(nullptr, kNowhere);
}

Bool cTutorialTowersManagement::isDone(iBattlefield& game) const {
  const cHeroSlots* slots = heroSlots(game);
  return slots && slots->wasTowerStored();
}

void cTutorialTowersManagement::draw() {
  iBattlefield* game = getBattlefield();
  // Nothing is drawn during the restart phase; the tower shows from the press through the release.
  if (m_state != kShowing || !game || game->isInputBlocked() || !isVisible() || getPhase() == kRestart) return;
  drawDemonstration(*game, kPress, kRelease);
}
