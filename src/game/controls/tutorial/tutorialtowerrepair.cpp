/*
 * Hands the shared hint tool tip 4 and the panel's repair glow; the step is done when the
 * still-selected hinted tower reads 100 percent health.
 */
#include "game/controls/tutorial/tutorialtowerrepair.h"

#include "common/tutorialmanager.h"
#include "game/combat/towerbase.h"
#include "game/controls/towerinfo.h"

namespace {

constexpr UInt kTipRepair = 4;

}  // namespace

cTutorialTowerRepair::cTutorialTowerRepair()
    : cTutorialTowerHint(kTutorialTowerRepair, kTipRepair, &cTowerInfo::setRepairGlow) {}

Bool cTutorialTowerRepair::isDone(const cTowerBase* selected) const {
  return selected && selected->getId() == getTowerId() && selected->getHealthPercent() == 100;
}
