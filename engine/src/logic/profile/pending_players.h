#pragma once
// The players whose values could not be written when they stopped being the
// player in use (a full disk, a folder made read-only): their list entry and
// the text of their property file, kept for the rest of the process, so that
// choosing such a player again finds her values and the next save that
// succeeds writes her file. Kept per profile folder (the writable folder's
// path with the profile folder), so that another folder's list never takes
// them in.
#include <map>

#include "core/types.h"

namespace Engine {
namespace PendingPlayers {

struct Player {
  ULong id = 0;
  String text;  // her property file, as a save writes it
};

// The players of the current profile folder, by name.
const std::map<String, Player>& all();
// Replaces what was kept of the player.
void keep(const String& name, const Player& player);
// The kept player, or null.
const Player* find(const String& name);
// Her file was written, or she was deleted.
void forget(const String& name);
Bool any();

}  // namespace PendingPlayers
}  // namespace Engine
