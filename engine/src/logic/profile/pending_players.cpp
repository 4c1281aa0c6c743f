#include "pending_players.h"

#include "files/file_manager.h"
#include "logic/profile.h"
#include "math/encoding.h"

namespace Engine {
namespace PendingPlayers {
namespace {

std::map<String, std::map<String, Player>>& folders() {
  static std::map<String, std::map<String, Player>> kept;
  return kept;
}

String folderKey() {
  String key;
  if (const iFileManager* files = iFileManager::instance()) utf16ToUtf8String(files->getWritableFolder(), key);
  return key + "\n" + cProfile::getProfileFolder();
}

std::map<String, Player>& players() { return folders()[folderKey()]; }

}  // namespace

const std::map<String, Player>& all() { return players(); }

void keep(const String& name, const Player& player) { players()[name] = player; }

const Player* find(const String& name) {
  const auto& kept = players();
  const auto found = kept.find(name);
  return found == kept.end() ? nullptr : &found->second;
}

void forget(const String& name) { players().erase(name); }

Bool any() { return !players().empty(); }

}  // namespace PendingPlayers
}  // namespace Engine
