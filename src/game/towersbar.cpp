/*
 * No drag is reported and the hero-slot flag is cleared. Management only sets the global
 * progress's flag when a progress exists.
 */
#include "game/towersbar.h"

#include "common/gamestate.h"

Int cTowersBar::update(Float dt, Bool* from_hero_slot) {
  (void)dt;
  if (from_hero_slot) *from_hero_slot = false;
  return -1;
}

void cTowersBar::setManagement(Bool on) {
  if (g_game_state) g_game_state->m_manage_towers = on;
}
