// What the buttons of the battlefield's own dialogs do: the next-mission
// and game-over dialogs and the in-game menu.
#include "common/appmode.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/game.h"

namespace {

// Every action gets the cGame that registerDialogActions passes as its user pointer.
cGame& game(void* user) { return *static_cast<cGame*>(user); }

void restart(void* user) { game(user).restartMission(); }

void next(void* user) { game(user).continueAfterWin(); }

void toMainMenu(void* user) { game(user).leaveBattle(kBattleMainMenu); }

void toSelection(void* user) { game(user).leaveBattle(kBattleMissionSelection); }

void toShop(void* user) { game(user).requestScreen(kBattleShop); }

void toOptions(void* user) { game(user).requestScreen(kBattleOptions); }

void resume(void* user) { game(user).resumeBattle(); }

void askExit(void* user) { game(user).showExitConfirmation(); }

void askRestart(void* user) { game(user).showRestartConfirmation(); }

void askSelection(void* user) { game(user).showExitToSelectionConfirmation(); }

}  // namespace

// All three dialogs are dereferenced here, so each must exist before this runs, and this has to
// outlive them. Each action calls back into cGame.
void cGame::registerDialogActions() {
  m_next_mission->setLeftCallback(&restart, this);
  m_next_mission->setRightCallback(&next, this);
  m_next_mission->setMainMenuAction(&toMainMenu, this);
  m_next_mission->setMissionSelectionAction(&toSelection, this);

  m_game_over->setLeftCallback(&restart, this);
  // Here the right button leads to the shop, where the next-mission dialog's right button
  // continues.
  m_game_over->setRightCallback(&toShop, this);
  m_game_over->setMainMenuAction(&toMainMenu, this);
  m_game_over->setMissionSelectionAction(&toSelection, this);

  m_in_game_menu->setLeftCallback(&resume, this);
  // Exit, restart and mission selection each go through a confirmation whose no answer resumes the
  // battle. The shop and options buttons leave directly.
  m_in_game_menu->setRightCallback(&askExit, this);
  m_in_game_menu->setRestartAction(&askRestart, this);
  m_in_game_menu->setMissionSelectionAction(&askSelection, this);
  m_in_game_menu->setShopAction(&toShop, this);
  m_in_game_menu->setOptionsAction(&toOptions, this);
}
