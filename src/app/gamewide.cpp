#include "app/gamewide.h"

#include <memory>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/towershierarchy.h"

namespace {

std::unique_ptr<cGameState> g_progress;
std::unique_ptr<cGameSoundManager> g_sounds;
std::unique_ptr<cTowersHierarchy> g_hierarchy;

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
  g_hierarchy = std::make_unique<cTowersHierarchy>();
  g_towers_hierarchy = g_hierarchy.get();
}

void deleteGameWide() {
  release(g_hierarchy, g_towers_hierarchy);
  release(g_progress, g_game_state);
  release(g_sounds, g_game_sounds);
}
