/*
 * Owns the objects the whole game shares, each in a unique_ptr here, and publishes each through a
 * global raw pointer that the rest of the game reads; creating sets both, and release deletes and
 * clears both. The rate-me reminder, the progress pair and the managers are made and deleted by
 * separate calls.
 */
#include "app/gamewide.h"

#include <memory>

#include "common/emittereffect.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/gui/progressbar.h"
#include "common/gui/ratemereminder.h"
#include "common/gui/tooltip.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "game/controls/dialogs/rateme.h"
#include "system/gui/widgeteffect.h"

namespace {

std::unique_ptr<cProgressBar> g_bar;
std::unique_ptr<cGameState> g_progress;
std::unique_ptr<cGameSoundManager> g_sounds;
std::unique_ptr<cTowersHierarchy> g_hierarchy;
std::unique_ptr<cPerks> g_perk_table;
std::unique_ptr<cToolTip> g_tips;
std::unique_ptr<cExplodingManager> g_effects;
std::unique_ptr<cRateMe> g_reminder;

// Deletes the object, then clears the pointer the game reaches it by.
template <class T, class Global>
void release(std::unique_ptr<T>& owner, Global*& global) {
  // The global still points at the object while its destructor runs; on an empty owner only the
  // global is cleared.
  owner.reset();
  global = nullptr;
}

}  // namespace

void createRateMeReminder() {
  // Any earlier reminder is deleted and its pointer cleared before the new one is built, so at
  // most one exists at a time.
  release(g_reminder, g_rate_me);
  g_reminder = std::make_unique<cRateMe>();
  g_rate_me = g_reminder.get();
}

void deleteRateMeReminder() { release(g_reminder, g_rate_me); }

void createProgress() {
  g_bar = std::make_unique<cProgressBar>();
  g_loading_bar = g_bar.get();
  g_progress = std::make_unique<cGameState>();
  g_game_state = g_progress.get();
}

void createGameWideManagers() {
  g_sounds = std::make_unique<cGameSoundManager>();
  g_game_sounds = g_sounds.get();
  g_hierarchy = std::make_unique<cTowersHierarchy>();
  g_towers_hierarchy = g_hierarchy.get();
  g_perk_table = std::make_unique<cPerks>();
  g_perks = g_perk_table.get();
  g_tips = std::make_unique<cToolTip>();
  g_tool_tip = g_tips.get();
  g_effects = std::make_unique<cExplodingManager>();
  g_exploding_manager = g_effects.get();
  // Buttons made from now on show their particle effects.
  setWidgetEffectFactory(&createEmitterEffect);
}

void deleteGameWide() {
  // The effect factory goes first, so no widget made during the teardown gets an emitter effect;
  // the reminder is not touched here.
  setWidgetEffectFactory(nullptr);
  release(g_effects, g_exploding_manager);
  release(g_tips, g_tool_tip);
  release(g_perk_table, g_perks);
  release(g_hierarchy, g_towers_hierarchy);
  release(g_progress, g_game_state);
  release(g_bar, g_loading_bar);
  release(g_sounds, g_game_sounds);
}
