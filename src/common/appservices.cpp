/*
 * Backs the services every screen may ask for with free functions over a few shared objects.
 * Pointer questions go through one pointer map, built on first use, that reads touches from the
 * engine's input. The music track is likewise one object made on first use. The tutorial and
 * notification are read from g_game_state when it exists. The exit confirmation and the mode query
 * are function pointers that the application sets, and each does nothing or gives kModeNone while
 * unset.
 */
#include "common/appservices.h"

#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/musictrack.h"
#include "common/pointermap.h"
#include "input/cinput.h"
#include "math/vector2.h"

namespace {

ExitConfirmationHook g_exit_confirmation = nullptr;
AppModeQuery g_app_mode_query = nullptr;

// The cast gives null when there is no input object or when it is of another kind, and the callers
// then report no pointer held.
Engine::cInput* engineInput() { return dynamic_cast<Engine::cInput*>(Engine::iInput::instance()); }

Bool touchDown(Int index, Vector2* position) {
  Engine::cInput* input = engineInput();
  // A missing input reads as a pointer that is not down.
  return input && input->getTouchPosition(index, position);
}

}  // namespace

Int isPointerPressed() {
  Engine::cInput* input = engineInput();
  return input ? input->getTouchCount() : 0;
}

Bool isPointerDown(Int index, Vector2* position) { return pointerMap().isDown(index, position); }

Bool isPointerToggled(Int index) { return pointerMap().isToggled(index); }

cPointerMap& pointerMap() {
  // Made on the first call with touchDown as its source, so every pointer question shares one map
  // and its toggle history.
  static cPointerMap map(&touchDown);
  return map;
}

void playMusic(const char* name) { musicTrack().request(name); }

cMusicTrack& musicTrack() {
  // Made on its first use, which playMusic may be.
  static cMusicTrack track;
  return track;
}

// Null while there is no game state.
iTutorialManager* getTutorialManager() { return g_game_state ? g_game_state->getTutorialManager() : nullptr; }

cNotification* getNotification() { return g_game_state ? g_game_state->getNotification() : nullptr; }

void setExitConfirmationHook(ExitConfirmationHook hook) { g_exit_confirmation = hook; }

void showExitConfirmation() {
  if (g_exit_confirmation) g_exit_confirmation();
}

void setAppModeQuery(AppModeQuery query) { g_app_mode_query = query; }

Int getCurrentAppMode() { return g_app_mode_query ? g_app_mode_query() : kModeNone; }
