#pragma once
// The players' profiles as the front end changes them: create, choose and
// delete a player through the engine's profile store, keeping the player's
// progress in memory in step with the store's current player, so that no
// save ever writes one player's progress into another player's file.
//
// "No profile" is the store without an object or with an object that
// holds no player (an empty user name), as deleting the last player
// leaves it.
#include <list>

#include "core/types.h"

class cDialog;

class cPlayerProfiles {
 public:
  static Bool hasProfile();
  // The listed players, in the store's order; none without the store's
  // object.
  static std::list<String> names();
  // Whether a listed player has this name, letter case aside (ASCII and
  // Latin-1 letters).
  static Bool exists(const String& name);
  static Bool sameName(const String& a, const String& b);

  // The current player's values are written; the new player starts from a
  // fresh progress with the difficulty (0 easy, 1 hard) and is saved. A
  // name already listed is refused (false): that player is never started
  // over.
  static Bool create(const String& name, Int difficulty);
  // The current player's values are written (kept for the run when they
  // cannot be); the chosen player starts as at start-up: a new player's
  // defaults under her stored values.
  static void choose(const String& name);
  // Deletes the player's files; then the player current before stays
  // current (or, when that was the deleted one, the first remaining player)
  // and its progress is loaded. With nobody left there is no profile.
  static void remove(const String& name);

  // A confirmation of a reset or a deletion shows its note, or, while the
  // progress is not saved, the unsaved note: such a change is kept for the
  // run and written by the next save that succeeds.
  static void showSaveNote(cDialog& confirmation, const WString& note, const WString& unsaved_note);
};
