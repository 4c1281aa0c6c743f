// The battlefield's questions (selling, leaving, restarting, finishing the
// management) and the notice that every mission is done.
#include "common/appmode.h"
#include "common/gui/dialog.h"
#include "game/combat/towersmanager.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "log/log.h"

namespace {

// Each callback below receives the cGame that showConfirmation registers as its user pointer, and
// the cast depends on that.
cGame& game(void* user) { return *static_cast<cGame*>(user); }

void backToBattle(void* user) { game(user).resumeBattle(); }

void sellTower(void* user) {
  // A sale is skipped when the battlefield has no towers manager.
  if (cTowersManager* towers = game(user).getTowers()) towers->sell();
}

void leaveForMainMenu(void* user) { game(user).leaveBattle(kBattleMainMenu); }

void leaveForSelection(void* user) { game(user).leaveBattle(kBattleMissionSelection); }

void restart(void* user) { game(user).restartMission(); }

void finishManagement(void* user) { game(user).finishAfterBattle(); }

// The battle ends with the result the banners hold, and only then are the banners hidden.
void backToManagement(void* user) {
  cGame& g = game(user);
  g.endBattle(g.getBanners()->getResult());
  g.getBanners()->hide();
}

}  // namespace

// Assigning the new dialog destroys any confirmation still held. A layout without a left button
// never asks: the left answer runs at once, so a broken sell layout sells straight away.
void cGame::showConfirmation(const char* file, Answer left, Answer right) {
  m_confirmation = std::make_unique<cDialog>(file);
  if (!m_confirmation->findWidget(kDialogLeftButton)) {
    Engine::logMessage("(EE) '%s' has no left button; the question is taken as answered yes.", file);
    m_confirmation.reset();
    left(this);
    return;
  }
  m_confirmation->setLeftCallback(left, this);
  // A null right answer leaves the right button without a callback, as the sell question does.
  if (right) m_confirmation->setRightCallback(right, this);
  m_confirmation->center();
  m_confirmation->setVisible(true);
}

void cGame::showSellConfirmation() { showConfirmation("game/confirmation_sell.xml", &sellTower, nullptr); }

void cGame::showExitConfirmation() {
  showConfirmation("game/confirmation_exit.xml", &leaveForMainMenu, &backToBattle);
}

void cGame::showExitToSelectionConfirmation() {
  showConfirmation("game/confirmation_exit.xml", &leaveForSelection, &backToBattle);
}

void cGame::showRestartConfirmation() { showConfirmation("game/confirmation_restart.xml", &restart, &backToBattle); }

// After the management view, yes finishes the mission, and no goes back to the management through
// backToManagement.
void cGame::showHeroConfirmation() {
  showConfirmation("game/confirmation_hero.xml", &finishManagement, &backToManagement);
}

// Unlike the questions, this dialog is kept when it has either button, and it registers no
// callbacks here.
void cGame::showAllMissionsCompleted() {
  const char* const file = "game/all_missions_completed.xml";
  m_all_missions = std::make_unique<cDialog>(file);
  if (!m_all_missions->findWidget(kDialogLeftButton) && !m_all_missions->findWidget(kDialogRightButton)) {
    Engine::logMessage("(EE) '%s' has no button; the mission selection follows at once.", file);
    m_all_missions.reset();
    // With no button to press, the screen result goes straight to the mission selection.
    m_screen_result = kBattleMissionSelection;
    return;
  }
  m_all_missions->center();
  m_all_missions->setVisible(true);
}
