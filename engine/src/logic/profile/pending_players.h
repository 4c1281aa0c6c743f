#pragma once
// What the profile store holds for the run beside the files, while saves
// fail (a full disk, a folder made read-only):
// - the players whose values could not be written when they stopped being
//   the player in use: their list entry and the text of their property
//   file, so that choosing such a player again finds her values and the
//   next save that succeeds writes her file;
// - the players deleted while the list could not be written: every list
//   read in the run leaves them out, and the next save that writes the list
//   removes their files.
// Kept per profile folder (the writable folder's path with the profile
// folder), so that another folder's list never takes them in.
#include <map>

#include "core/types.h"

namespace Engine {
namespace PendingPlayers {

struct Player {
  ULong id = 0;
  String text;  // her property file, as a save writes it
  // The file, of an ID not hers, that holds her values on disk until her
  // own file is written (the backup of another player's file); empty when
  // none does. While it is set, nothing replaces or removes that file.
  String source;
};

// The players of the current profile folder, by name.
const std::map<String, Player>& all();
// Replaces what was kept of the player.
void keep(const String& name, const Player& player);
// The kept player, or null.
const Player* find(const String& name);
// Her file was written, or she was deleted.
void forget(const String& name);

// The players deleted while the list could not be written: ID -> name (a
// player reset twice is two deletions of one name).
const std::map<ULong, String>& deleted();
void keepDeletion(const String& name, ULong id);
Bool isDeleted(const String& name, ULong id);
// The list without them was written and their files removed.
void forgetDeletions();

// Whether anything is kept in the current profile folder.
Bool any();
// Forgets everything, in every folder: a new run.
void clear();

}  // namespace PendingPlayers
}  // namespace Engine
