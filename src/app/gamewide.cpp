#include "app/gamewide.h"

#include <memory>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"

namespace {

std::unique_ptr<cGameState> g_progress;
std::unique_ptr<cGameSoundManager> g_sounds;

// Deletes the object, then clears the pointer the game reaches it by.
template <class T>
void release(std::unique_ptr<T>& owner, T*& global) {
  owner.reset();
  global = nullptr;
}

}  // namespace

void createProgress() {
  g_progress = std::make_unique<cGameState>();
  g_game_state = g_progress.get();
}

void createGameWideManagers() {
  g_sounds = std::make_unique<cGameSoundManager>();
  g_game_sounds = g_sounds.get();
}

void deleteGameWide() {
  release(g_progress, g_game_state);
  release(g_sounds, g_game_sounds);
}
