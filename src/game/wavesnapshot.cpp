/*
 * Copies lives and money from the global progress. Without a progress, the previous values stay.
 */
#include "game/wavesnapshot.h"

#include "common/gamestate.h"

void cWaveSnapshot::save() {
  if (!g_game_state) return;
  m_lives = g_game_state->m_lives;
  m_money = g_game_state->m_money;
}
