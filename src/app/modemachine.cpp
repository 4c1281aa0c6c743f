/*
 * Drives the application's screens as a mode machine. Each mode's screen is made by its factory,
 * kept in g_screens, and loaded step by step after switchMode precaches it. The screen's update
 * gives a result that transition turns into a switch, an overlay opening or a return. An opening
 * first writes the screen's ModeEntry and then switches. The exit confirmation lives beside the
 * screens as the one modal dialog.
 */
#include "app/modemachine.h"

#include "app/battlefieldscreen.h"
#include "app/frontendscreens.h"
#include "app/gamewide.h"
#include "app/modaldialog.h"
#include "app/selectionscreen.h"
#include "app/shopscreen.h"
#include "common/appmode.h"
#include "common/resourceloader.h"
#include "log/log.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "platform/messages.h"
#include "scavenger.h"
#include "system/fadeeffect.h"
#include "system/gfxrenderer.h"

namespace {

// The screens of the modes, by mode number (common/appmode.h).
ScreenFactory g_factories[kModeCount] = {
    &makeSplashScreen, &makeMainMenuScreen, &makeSelectionScreen, &makeBattlefieldScreen, &makeShopScreen,
    &makeOptionsScreen, &makeComicsScreen,
};
// Screens by mode number; a null entry is a mode with no screen, which loads at once and asks for
// nothing.
std::unique_ptr<iModeScreen> g_screens[kModeCount];
// What each mode was last opened with, read back when an overlay closes or draws the screen it
// came from.
ModeEntry g_entries[kModeCount];
// kModeNone until the first switch, so that switch never matches the current mode.
Int g_mode = kModeNone;
Int g_state = kStateNotStarted;
std::unique_ptr<iModalDialog> g_modal;
// Read only by drawMode.
Bool g_skip_hidden = true;

Bool isMode(Int mode) { return mode >= 0 && mode < kModeCount; }

std::unique_ptr<iModeScreen> makeScreen(Int mode) {
  // A mode without a factory gives no screen rather than failing.
  return g_factories[mode] ? g_factories[mode]() : nullptr;
}

// Writes what the opened screen must remember, then switches to it.
void open(Int mode, const ModeEntry& entry, Bool purge_old) {
  // The entry is stored and handed to the screen before the switch, so the screen already has its
  // return mode and flags when it precaches.
  g_entries[mode] = entry;
  if (g_screens[mode]) g_screens[mode]->enter(entry);
  switchMode(mode, purge_old);
}

void openSelection(Int sub_screen) {
  ModeEntry entry;
  entry.m_sub_screen = sub_screen;
  open(kModeSelection, entry, true);
}

void openShop(Int return_mode, Bool offer_continue) {
  ModeEntry entry;
  entry.m_return_mode = return_mode;
  entry.m_continue = offer_continue;
  open(kModeShop, entry, false);
}

void openOptions(Int return_mode) {
  ModeEntry entry;
  entry.m_return_mode = return_mode;
  // The options learn whether a battle lies beneath them.
  entry.m_from_battlefield = return_mode == kModeBattlefield;
  open(kModeOptions, entry, false);
}

// The first play of a profile shows the comics once; the flag reaches the
// disk with the next save of the progress.
void play() {
  auto& flags = Engine::properties<Engine::ePropertyType::Bool>();
  // The flag's presence is tested, not its value, so once set it holds for the profile.
  if (!flags.count("comics_shown")) {
    flags["comics_shown"] = true;
    // The menu stays current and only starts fading; the comics are not opened here.
    g_state = kStateFadingToComics;
    fadeEffectShow(1.0f, 0.9f);
    return;
  }
  // A profile that has seen the comics goes straight to the world selector.
  openSelection(kWorldSelector);
}

// Shop and options close over the screen they came from: only they are
// purged, and the screen below goes on without loading.
void closeOverlayMode(Int mode) {
  purgeMode(mode);
  // The mode is set directly rather than through switchMode, so the state does not go to loading
  // and the screen below is neither purged nor precached again.
  g_mode = g_entries[mode].m_return_mode;
}

// A result the current mode does not list, kResultNone included, changes nothing.
void transition(Int mode, Int result) {
  switch (mode) {
    case kModeSplash:
      if (result == kResultDone) switchMode(kModeMainMenu, true);
      break;
    case kModeMainMenu:
      if (result == kMenuOptions) openOptions(kModeMainMenu);
      if (result == kMenuPlay) play();
      break;
    case kModeSelection:
      if (result == kSelectionBack) switchMode(kModeMainMenu, true);
      if (result == kSelectionShop) openShop(kModeSelection, false);
      if (result == kSelectionPlay) switchMode(kModeBattlefield, true);
      break;
    case kModeBattlefield:
      if (result == kBattleShop) openShop(kModeBattlefield, false);
      if (result == kBattleShopBeforeNext) openShop(kModeBattlefield, true);
      if (result == kBattleMissionSelection) openSelection(kMissionSelector);
      if (result == kBattleOptions) openOptions(kModeBattlefield);
      if (result == kBattleMainMenu) switchMode(kModeMainMenu, true);
      break;
    case kModeShop:
    case kModeOptions:
      if (result == kResultDone) closeOverlayMode(mode);
      break;
    case kModeComics:
      // openSelection purges the comics on its way out, which deletes their screen; the fade is
      // then lifted over the selection screen.
      if (result != kResultDone) break;
      openSelection(kWorldSelector);
      fadeEffectHide(0.4f);
      break;
    default:
      break;
  }
}

}  // namespace

void setScreenFactory(Int mode, ScreenFactory factory) {
  if (isMode(mode)) g_factories[mode] = factory;
}

ScreenFactory getScreenFactory(Int mode) { return isMode(mode) ? g_factories[mode] : nullptr; }

Int getAppMode() { return g_mode; }
Int getAppState() { return g_state; }
void setAppState(Int state) { g_state = state; }
iModeScreen* getScreen(Int mode) { return isMode(mode) ? g_screens[mode].get() : nullptr; }

const ModeEntry& getModeEntry(Int mode) {
  static const ModeEntry kNone;
  return isMode(mode) ? g_entries[mode] : kNone;
}

void createScreens() {
  // The comics are left out: switchMode makes them afresh on each visit, and their purge deletes
  // them.
  for (Int mode : {kModeSplash, kModeMainMenu, kModeSelection, kModeBattlefield, kModeShop, kModeOptions})
    g_screens[mode] = makeScreen(mode);
}

void deleteScreens() {
  // The comics too, should their purge not have run.
  for (Int mode : {kModeSplash, kModeBattlefield, kModeOptions, kModeShop, kModeSelection, kModeMainMenu, kModeComics})
    g_screens[mode].reset();
}

void switchMode(Int mode, Bool purge_old) {
  // Switching to the current mode leaves the state as it is and loads nothing.
  if (mode == g_mode) return;
  g_state = kStateLoading;
  // At the first switch the old mode is kModeNone, whose purge finds no screen and only logs.
  if (purge_old) purgeMode(g_mode);
  g_mode = mode;
  Engine::logMessage(" --- Precaching resources for mode: %d", mode);
  // A new comics screen replaces any old one each time the comics open.
  if (mode == kModeComics) g_screens[kModeComics] = makeScreen(kModeComics);
  if (iModeScreen* screen = getScreen(mode)) screen->loader().precache();
}

void purgeMode(Int mode) {
  Engine::logMessage(" --- Purge resources from mode: %d", mode);
  cScavenger::setNowFreeing(true);
  iModeScreen* screen = getScreen(mode);
  // Only a battlefield purge made while a modal dialog is open, i.e. during the exit confirmation,
  // lets it keep its hero slots.
  if (mode == kModeBattlefield && screen && g_modal) screen->beforeExit();
  if (screen) screen->loader().purge();
  // The splash screen is deleted with its purge, and the game-wide managers are made only now, so
  // the splash shows while they load.
  if (mode == kModeSplash) {
    g_screens[kModeSplash].reset();
    createGameWideManagers();
  }
  if (mode == kModeComics) g_screens[kModeComics].reset();
}

Bool loadModeStep() {
  // With no current mode, nothing counts as loaded.
  if (!isMode(g_mode)) return false;
  iModeScreen* screen = g_screens[g_mode].get();
  // A mode without a screen is loaded at once.
  return !screen || screen->loader().load();
}

void drawMode() {
  // The splash's pictures do not cover a screen wider than they are.
  if (g_mode == kModeSplash) gfxRenderer::instance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
  iModeScreen* screen = getScreen(g_mode);
  // Only the overlay modes draw another screen first, the one stored as their return mode, so the
  // overlay lands on top of it.
  if (g_mode == kModeShop || g_mode == kModeOptions) {
    iModeScreen* below = getScreen(g_entries[g_mode].m_return_mode);
    // The screen below is left out only when skipping is on and the overlay reports that it hides
    // it all.
    if (below && !(g_skip_hidden && screen && screen->hidesBelow())) below->draw();
  }
  if (screen) screen->draw();
}

void setSkipHiddenScreens(Bool skip) { g_skip_hidden = skip; }

void updateMode(Float dt) {
  if (!isMode(g_mode)) return;
  iModeScreen* screen = g_screens[g_mode].get();
  // Without a screen the splash reports done, so the game still reaches the main menu; any other
  // mode without a screen asks for nothing.
  const Int result = screen ? screen->update(dt) : (g_mode == kModeSplash ? kResultDone : kResultNone);
  transition(g_mode, result);
}

void openExitConfirmation() {
  // A second request while the dialog is open is ignored.
  if (g_modal) return;
  g_modal = createModalDialog("mainmenu/confirmation_exit.xml");
  // Without a dialog to ask with, the request is the answer.
  if (!g_modal) {
    Platform::postQuitMessage(0);
    return;
  }
  // Quitting saves again: the question tells what quitting would lose now,
  // trying the save that failed (the folder may be writable again), and
  // never says that the progress is saved while it is not.
  if (Engine::cProfile::unsavedAfterRetry()) g_modal->replaceText(L"exit.text", L"exit.text_unsaved");
}

iModalDialog* getModalDialog() { return g_modal.get(); }

void drawModalDialog() {
  if (g_modal) g_modal->draw();
}

Bool updateModalDialog(Float dt) {
  if (!g_modal) return false;
  const Int clicked = g_modal->update(dt);
  // Button 1 quits; the dialog is kept, so it goes on drawing and taking the updates until the
  // program ends.
  if (clicked == 1) {
    Platform::postQuitMessage(0);
  } else if (clicked != 0) {
    g_modal.reset();
  }
  // True even on the frame the dialog closes, so that frame still belongs to the dialog.
  return true;
}

void closeModalDialog() { g_modal.reset(); }

void resetModeMachine() {
  // The screens are deleted in array order, not in deleteScreens' shut-down order.
  for (auto& screen : g_screens) screen.reset();
  for (auto& entry : g_entries) entry = ModeEntry();
  g_modal.reset();
  g_mode = kModeNone;
  g_state = kStateNotStarted;
}
