/*
 * Keeps pending players and deletions in memory, one Folder per profile folder. Every call
 * recomputes folderKey, so changing the writable or profile folder between calls switches the
 * Folder that later calls see.
 */
#include "pending_players.h"

#include "files/file_manager.h"
#include "logic/profile.h"
#include "math/encoding.h"

namespace Engine {
namespace PendingPlayers {
namespace {

struct Folder {
  std::map<String, Player> players;
  std::map<ULong, String> deleted;
};

std::map<String, Folder>& folders() {
  static std::map<String, Folder> kept;
  return kept;
}

String folderKey() {
  String key;
  // Without a file manager, the key starts empty; a newline joins the two paths.
  if (const iFileManager* files = iFileManager::instance()) utf16ToUtf8String(files->getWritableFolder(), key);
  return key + "\n" + cProfile::getProfileFolder();
}

// operator[] adds an empty Folder on the first look-up, so even a read creates an entry.
Folder& folder() { return folders()[folderKey()]; }

}  // namespace

const std::map<String, Player>& all() { return folder().players; }

void keep(const String& name, const Player& player) { folder().players[name] = player; }

const Player* find(const String& name) {
  const auto& kept = folder().players;
  const auto found = kept.find(name);
  // The pointer stays valid until forget or clear removes the entry.
  return found == kept.end() ? nullptr : &found->second;
}

void forget(const String& name) { folder().players.erase(name); }

const std::map<ULong, String>& deleted() { return folder().deleted; }

// Deletions are keyed by ID, so a second deletion under the same ID replaces the name.
void keepDeletion(const String& name, ULong id) { folder().deleted[id] = name; }

Bool isDeleted(const String& name, ULong id) {
  const auto& deletions = folder().deleted;
  const auto found = deletions.find(id);
  return found != deletions.end() && found->second == name;
}

void forgetDeletions() { folder().deleted.clear(); }

Bool any() {
  const Folder& kept = folder();
  return !kept.players.empty() || !kept.deleted.empty();
}

void clear() { folders().clear(); }

}  // namespace PendingPlayers
}  // namespace Engine
