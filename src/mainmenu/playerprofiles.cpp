#include "mainmenu/playerprofiles.h"

#include <algorithm>

#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "logic/player_name.h"
#include "logic/profile.h"

namespace {

// The store's object is replaced: the old one writes its player's values
// as it goes (nothing after a deletion; while saves fail they are kept for
// the run) and empties the values in memory.
void replaceProfile(const String& name) {
  delete Engine::cProfile::instance();
  if (!name.empty()) new Engine::cProfile(name.c_str());
}

// A listed player becomes current as at start-up, so that one whose file
// is missing or holds nothing starts as a new player does.
void startPlayer(const String& name) {
  delete Engine::cProfile::instance();
  if (name.empty()) return;
  if (g_game_state)
    g_game_state->startPlayer(name);
  else
    new Engine::cProfile(name.c_str());
}

}  // namespace

Bool cPlayerProfiles::hasProfile() {
  const Engine::cProfile* profile = Engine::cProfile::instance();
  return profile && !profile->getUserName().empty();
}

std::list<String> cPlayerProfiles::names() {
  std::list<String> out;
  if (const Engine::cProfile* profile = Engine::cProfile::instance()) profile->getProfileNames(out);
  return out;
}

Bool cPlayerProfiles::sameName(const String& a, const String& b) { return Engine::samePlayerName(a, b); }

Bool cPlayerProfiles::exists(const String& name) {
  const std::list<String> all = names();
  return std::any_of(all.begin(), all.end(), [&name](const String& other) { return sameName(name, other); });
}

Bool cPlayerProfiles::create(const String& name, Int difficulty) {
  if (exists(name)) return false;
  replaceProfile(name);
  if (!g_game_state) return true;
  g_game_state->resetProfile();
  g_game_state->m_difficulty = difficulty;
  g_game_state->saveProfile();
  return true;
}

void cPlayerProfiles::choose(const String& name) { startPlayer(name); }

void cPlayerProfiles::remove(const String& name) {
  Engine::cProfile* profile = Engine::cProfile::instance();
  if (!profile) return;
  const String previous = profile->getUserName();
  profile->deleteProfile(name.c_str());
  const std::list<String> left = names();
  String next;
  if (std::find(left.begin(), left.end(), previous) != left.end())
    next = previous;
  else if (!left.empty())
    next = left.front();
  // The values in memory may be the deleted player's: they are dropped,
  // never saved, and the next player's are read from its file.
  startPlayer(next);
}

void cPlayerProfiles::showSaveNote(cDialog& confirmation, const WString& note, const WString& unsaved_note) {
  if (Engine::cProfile::hasUnsavedProgress())
    confirmation.replaceText(note, unsaved_note);
  else
    confirmation.replaceText(unsaved_note, note);
}
