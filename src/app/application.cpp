#include "app/application.h"

#include "app/gamewide.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/appservices.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/notification.h"
#include "common/gui/ratemereminder.h"
#include "common/gui/tooltip.h"
#include "common/pointermap.h"
#include "common/tutorialmanager.h"
#include "core/engine.h"
#include "core/logic.h"
#include "core/timer.h"
#include "game/controls/tutorial/tutorialmanager.h"
#include "graphics/graphics.h"
#include "input/cinput.h"
#include "log/log.h"
#include "logic/profile.h"
#include "scavenger.h"
#include "settings/settings.h"
#include "system/fadeeffect.h"
#include "system/gfxrenderer.h"

namespace {

// The renderer on the virtual screen size, with the batch the user's
// settings ask for.
void initRenderer() {
  Engine::iGraphics* graphics = Engine::iGraphics::instance();
  const Int width = graphics ? graphics->getWidth() : 1024;
  const Int height = graphics ? graphics->getHeight() : 768;
  Engine::logMessage("Screen size %d x %d", width, height);
  Int reserve = 200;
  if (Engine::iSettings* settings = Engine::iSettings::instance())
    settings->getInt("graphics", "reserve_sprite_count", reserve);
  gfxRenderer::instance()->init(reserve, width, height);
}

// The pointer held now ends without a release: no widget takes it for a
// press or a click, and the next press starts afresh.
void endTouch() {
  if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::instance())) input->resetTouches();
  pointerMap().clear();
}

// A hold pressed before the new screen showed (on the screen that left, or
// during the loading) is not the new screen's: its release must not click
// what the new screen placed under it.
void endHeldTouch() {
  auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::instance());
  if (input && input->getTouchCount() > 0) endTouch();
}

}  // namespace

Bool appInit(void*) {
  resetModeMachine();
  setExitConfirmationHook(&openExitConfirmation);
  setAppModeQuery(&getAppMode);
  // Before the progress store, which makes the tutorial through it.
  setTutorialManagerFactory(&makeTutorialManager);
  if (Engine::iLogic* logic = Engine::iLogic::instance()) {
    logic->setRenderCallback(&appRender);
    logic->setUpdateCallback(&appUpdate);
    logic->setPauseCallback(&appPause);
  }
  return true;
}

void appRender() {
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->beginFrame();
  const Int state = getAppState();
  if (state == kStateRunning || state == kStateFadingToComics) {
    drawMode();
    if (g_rate_me) g_rate_me->draw();
    if (iTutorialManager* tutorial = getTutorialManager()) tutorial->draw();
    if (getAppMode() != kModeSplash)
      if (cNotification* notification = getNotification()) notification->draw();
    if (g_tool_tip) g_tool_tip->draw();
    fadeEffectDraw();
  }
  drawModalDialog();
  renderer->endFrame();
}

void appUpdate(Float dt) {
  if (updateModalDialog(dt)) return;
  pointerMap().refresh();
  if (getAppState() == kStateRunning) {
    if (iTutorialManager* tutorial = getTutorialManager()) tutorial->update(dt);
    if (getAppMode() != kModeSplash)
      if (cNotification* notification = getNotification()) notification->update(dt);
    if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->update(dt);
    // A blocking hint holds the screen until it is dismissed.
    Bool blocked = g_tool_tip && g_tool_tip->update(dt);
    // So does the rate-me reminder while it is shown.
    if (g_rate_me) {
      g_rate_me->update(dt);
      blocked = blocked || g_rate_me->isVisible();
    }
    if (!blocked) updateMode(dt);
  }
  fadeEffectUpdate(dt);
  appStep();
}

void appStep() {
  switch (getAppState()) {
    case kStateNotStarted:
      setAppState(kStateRunning);
      appStartup();
      break;
    case kStateLoading:
      if (!loadModeStep()) break;
      setAppState(kStateRunning);
      Engine::logMessage(" --- Requested resources has been loaded.");
      // The long loading frame must not enter the next frame's time.
      if (Engine::iTime* time = Engine::iTime::instance()) time->reset();
      endHeldTouch();
      break;
    case kStateFadingToComics:
      if (fadeEffectIsDone()) switchMode(kModeComics, true);
      break;
    default:
      break;
  }
}

void appStartup() {
  initRenderer();
  createProgress();
  createScreens();
  createRateMeReminder();
  switchMode(kModeSplash, true);
}

void appPause(Bool paused) {
  if (paused) {
    endTouch();
    if (iModeScreen* screen = getScreen(getAppMode()); screen && getAppMode() == kModeBattlefield) screen->onAppPause();
  }
  Engine::logMessage(" --- Game %spaused.", paused ? "" : "un");
}

Bool appShutdown(void*) {
  if (Engine::iLogic* logic = Engine::iLogic::instance()) logic->setSuspended(true);
  // The saves from here on are the last: one that fails says so.
  Engine::cProfile::endRun();
  // A battle the program ends gives its heroes back to their slots before
  // the player's values are written, as leaving it does. The purge below
  // does so when the exit confirmation ended the game; a signal or a close
  // without a dialog comes here without one. Whatever these last steps
  // throw, what holds the engine's services goes below, while they exist.
  try {
    if (iModeScreen* screen = getScreen(kModeBattlefield);
        screen && getAppMode() == kModeBattlefield && !getModalDialog())
      screen->beforeExit();
    purgeMode(getAppMode());
  } catch (...) {
    Engine::logMessage("(EE) Shutdown: %s", Engine::describeCurrentException().c_str());
  }
  // The confirmation that ended the game goes now, while the engine that
  // its widgets use still exists.
  closeModalDialog();
  deleteRateMeReminder();
  deleteScreens();
  deleteGameWide();
  setTutorialManagerFactory(nullptr);
  setAppModeQuery(nullptr);
  playMusic(nullptr);
  fadeEffectShutdown();
  gfxRenderer::destroyInstance();
  // The engine profile writes the player's values a last time as it goes.
  delete Engine::cProfile::instance();
  cScavenger::setNowFreeing(true);
  return true;
}

void onCloseRequest() { showExitConfirmation(); }
