#pragma once
// The player's progress: one object for the whole run. A few live values of
// the game in play are fields that the battlefield and the selectors read
// and write directly; everything else lives as named values in the engine's
// profile of the current player (typed maps shared by the engine), read and
// written by key. Loading copies the stored values into the fields; saving
// writes them back and has the engine write the player's file.
//
// Owns the notification, the tutorial manager (made through its registered
// factory) and the difficulty factors of "game/complexity.xml"; the
// notification's and the tool tips' flags follow the profile.
#include <map>
#include <memory>
#include <vector>

#include "common/difficultyfactors.h"
#include "common/heroslotrecord.h"
#include "core/types.h"

namespace Engine {
class cProfile;
}
class iTutorialManager;
class cNotification;

class cGameState {
 public:
  // Reads the difficulty factors, resets, and loads the current player when
  // a profile list exists.
  cGameState();
  virtual ~cGameState();
  cGameState(const cGameState&) = delete;
  cGameState& operator=(const cGameState&) = delete;

  // Values of the current profile; an absent key gives the default and is
  // not created.
  Int getInt(const char* name, Int value) const;
  void setInt(const char* name, Int value);
  // getInt held within [low, high]: a stored value outside is logged with
  // its key, clamped and stored clamped, so the next save mends the file.
  // An absent key gives the default as it is.
  Int getClampedInt(const char* name, Int value, Int low, Int high);
  Float getFloat(const char* name, Float value) const;
  void setFloat(const char* name, Float value);
  // A copy valid until the next call.
  const char* getString(const char* name, const char* value) const;
  void setString(const char* name, const char* value);

  // Pays or earns: never below 0; false when the value was negative (the
  // price was more than there was).
  Bool setMoney(Int value);
  // Earns coins (a kill's pay, a sale, an offer), held at the largest Int.
  void addMoney(Int amount);
  Bool setStars(Int value);
  // Earns (or loses) stars, never below 0, and saves.
  void addStars(Int count);

  // The score of a world; the score list grows with zeros to reach it.
  Int getWorldScore(UInt world);
  void setWorldScore(UInt world, Int score);
  // The slot's record; a slot without one gets the default record.
  HeroSlotRecord& getHeroSlot(Int slot_id);
  void setHeroSlot(Int slot_id, const HeroSlotRecord& record);

  // True before the first player was made: no player in use and no profile
  // list on disk.
  static Bool isFirstRun();
  static Int getPlayableWorldsCount() { return 2; }
  // Counts and indices read from a profile bound the loops and the memory
  // they need; a real profile stays far below.
  static constexpr Int kMaxStoredCount = 256;
  // Stars a profile may hold: far below Int's end, so that sums stay in it.
  static constexpr Int kMaxStars = 999999999;
  Bool isWorldComingSoon(Int world) const;

  void resetProfile();
  void loadProfile();
  // Makes the player current as start-up does: a new player's defaults
  // first, then the engine profile made for her (unless one exists), which
  // reads her stored values over them, then the progress read from those.
  // A player whose file is missing or holds nothing starts as a new player.
  void startPlayer(const String& user);
  void saveProfile();
  // Deletes the current player's files and starts the player afresh under
  // the same name and a new entry ("user" when there is no current player).
  void recreateUserProfile();
  // The engine profile in use, created for the list's current user when
  // there is none. Its player is the one in use, whatever the list on disk
  // says (a list that could not be written names the player before).
  static Engine::cProfile* getEngineProfile();

  iTutorialManager* getTutorialManager() const { return m_tutorial.get(); }
  cNotification* getNotification() const { return m_notification.get(); }

  Int m_difficulty = 0;  // 0 easy, 1 hard
  DifficultyFactors m_factors[2];
  Int m_release_level = -1;
  Bool m_coming_soon_variant = true;
  Int m_money = 0;
  Int m_stars = 0;
  Int m_lives = 0;
  Int m_world = 0;
  Int m_mission = 0;
  Int m_speed_factor = 0;
  Bool m_speed_up = false;
  Bool m_paused = false;
  Bool m_manage_towers = false;
  // Minus the id of the hero slot a tower is dragged from; 0 for none.
  Int m_hero_drag_source = 0;
  std::map<Int, HeroSlotRecord> m_hero_slots;
  Int m_enemies_killed = 0;
  Int m_towers_spent = 0;
  std::vector<Int> m_world_scores;

 private:
  void readDifficultyFactors();
  // The per-profile flags of the notification, the tutorial and the tips.
  void loadShownFlags();
  void applyVolumes(Float sound, Float music);

  // Declared first, deleted last: the tutorial goes before the notification.
  std::unique_ptr<cNotification> m_notification;
  std::unique_ptr<iTutorialManager> m_tutorial;
};

// The game-wide progress; the application creates and deletes it.
extern cGameState* g_game_state;
