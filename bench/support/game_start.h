#pragma once
// A player's start as the benchmarks that run the whole game time it: the
// game booted through the splash and a new player's creation to its main
// menu, then the battlefield entered with a mission through the mode
// machine until its screen runs. Only what the harness and the mode machine
// have long offered, so that a build of an earlier tree runs the same steps
// (bench/load/compare_load.sh).
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "game/game.h"
#include "game_harness.h"

namespace BenchSupport {

inline Bool runningMode(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

// Through the splash and a new player's creation.
inline Bool toMainMenu(Harness::cGameHarness& game) {
  game.frames(3);
  if (!game.toMainMenu()) return false;
  game.createPlayer("Bench");
  game.frames(29);
  return runningMode(kModeMainMenu);
}

inline Bool toBattlefield(Harness::cGameHarness& game, Int world, Int mission) {
  g_game_state->m_world = world;
  g_game_state->m_mission = mission;
  switchMode(kModeBattlefield, true);
  return game.waitFor([] { return runningMode(kModeBattlefield); }, 3000) && cGame::instance();
}

}  // namespace BenchSupport
