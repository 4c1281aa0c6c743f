/*
 * Tutorial step that waits for a built tower while the battlefield is paused, lights the pause
 * toggle, and finishes as soon as the pause state differs from the state it recorded.
 */
#include "game/controls/tutorial/tutorialunpausegame.h"

#include "common/gamestate.h"
#include "common/tutorialmanager.h"
#include "game/combat/towersmanager.h"
#include "game/controls/battlefield.h"

cTutorialUnpauseGame::cTutorialUnpauseGame() : cTutorial(kTutorialUnpause) {}

void cTutorialUnpauseGame::update(Float dt) {
  (void)dt;
  if (!g_game_state) return;
  iBattlefield* game = getBattlefield();
  if (m_state == kStarted) {
    // Until the towers manager exists and holds at least one tower, the step keeps waiting.
    if (!game || !game->getTowers() || game->getTowers()->getTowerCount() == 0) return;
    // The recorded state is always true on entering kShowing, so any unpause ends the step.
    m_paused = g_game_state->m_paused;
    if (!m_paused) return;
    game->highlightPauseButton(true);
    m_state = kShowing;
  } else if (m_state == kShowing && g_game_state->m_paused != m_paused) {
    if (game) game->highlightPauseButton(false);
    m_state = kFinished;
  }
}
