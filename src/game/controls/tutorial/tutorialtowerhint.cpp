/*
 * Follows one tower by id through two glows. setup lights the tower and queues a non-blocking tip
 * at its screen point. update waits until the panel selects that tower, then moves the glow to the
 * panel's buttons through m_glow and finishes once isDone holds. The destructor switches off
 * whichever glow the state says is still on.
 */
#include "game/controls/tutorial/tutorialtowerhint.h"

#include "common/gui/tooltip.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/battlefield.h"
#include "game/controls/panzoom.h"
#include "game/controls/towerinfo.h"

namespace {

cTowerBase* findTower(UInt id) {
  cTowersManager* towers = cTowersManager::instance();
  // Id 0 stands for no tower, so a hint that was never set up finds none.
  if (!towers || id == 0) return nullptr;
  for (cTowerBase* tower : towers->getTowers())
    if (tower->getId() == id) return tower;
  return nullptr;
}

}  // namespace

cTowerInfo* battleTowerInfo() { return cTowerInfo::instance(); }

cTutorialTowerHint::cTutorialTowerHint(Int type, UInt tip, Glow glow) : cTutorial(type), m_tip(tip), m_glow(glow) {}

cTutorialTowerHint::~cTutorialTowerHint() {
  // A finished step has already switched off the panel glow in update, so only the other two
  // states need cleanup.
  if (m_state == kStarted) {
    if (cTowerBase* tower = findTower(m_tower_id)) tower->setHighlight(false);
  } else if (m_state == kShowing) {
    if (cTowerInfo* panel = battleTowerInfo()) (panel->*m_glow)(false);
  }
}

void cTutorialTowerHint::setup(cTowerBase* tower) {
  m_state = kStarted;
  if (!tower) return;
  m_tower_id = tower->getId();
  tower->setHighlight(true);
  Vector2 point = tower->getPosition();
  iBattlefield* battlefield = getBattlefield();
  if (cPanZoom* view = battlefield ? battlefield->getPanZoom() : nullptr) view->worldToScreen(point);
  if (g_tool_tip) g_tool_tip->queueTip(m_tip, point, false);
}

Bool cTutorialTowerHint::willShowTip() const { return g_tool_tip && g_tool_tip->willShow(m_tip); }

void cTutorialTowerHint::update(Float dt) {
  (void)dt;
  cTowerInfo* panel = battleTowerInfo();
  if (!panel) return;
  cTowerBase* selected = panel->getTower();
  if (m_state == kStarted) {
    // A different selection, or none, keeps the tower lit and waits.
    if (!selected || selected->getId() != m_tower_id) return;
    selected->setHighlight(false);
    (panel->*m_glow)(true);
    m_state = kShowing;
  } else if (m_state == kShowing && isDone(selected)) {
    (panel->*m_glow)(false);
    m_state = kFinished;
  }
}
