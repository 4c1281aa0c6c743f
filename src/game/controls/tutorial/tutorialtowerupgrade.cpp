/*
 * Sets up the tower-hint tutorial base for the upgrade step, with tool tip 3 and the panel's
 * upgrade glow; the step is done once the selected tower's level is above 0.
 */
#include "game/controls/tutorial/tutorialtowerupgrade.h"

#include "common/tutorialmanager.h"
#include "game/combat/towerbase.h"
#include "game/controls/towerinfo.h"

namespace {

constexpr UInt kTipUpgrade = 3;

}  // namespace

cTutorialTowerUpgrade::cTutorialTowerUpgrade()
    : cTutorialTowerHint(kTutorialTowerUpgrade, kTipUpgrade, &cTowerInfo::setUpgradeGlow) {}

Bool cTutorialTowerUpgrade::isDone(const cTowerBase* selected) const {
  // A null selection never finishes the step.
  return selected && selected->getLevel() > 0;
}
