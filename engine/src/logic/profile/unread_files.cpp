#include "unread_files.h"

#include <set>

#include "files/file_manager.h"
#include "save_failure.h"

namespace Engine {
namespace UnreadFiles {
namespace {

// Process-wide, like the failure told: a new profile object in the same run
// must not write what an earlier one could not read.
std::set<String> g_files;
std::set<String> g_folders;

String folderOf(const String& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

void markFile(const String& path, const String& cause) {
  const String key = toLowerAscii(path);
  if (!g_files.insert(key).second) return;
  SaveFailure::reportUnread("the file '" + path + "' cannot be read (" + cause + ")");
}

void markFolder(const String& folder, const String& cause) {
  const String key = toLowerAscii(folder);
  if (!g_folders.insert(key).second) return;
  SaveFailure::reportUnread("the folder '" + folder + "' cannot be listed (" + cause + ")");
}

String refusal(const String& path) {
  const String key = toLowerAscii(path);
  if (g_files.count(key)) return "'" + path + "' could not be read, so it is not written over";
  if (g_folders.count(folderOf(key)))
    return "the folder '" + folderOf(path) + "' could not be listed, so '" + path + "' is not written";
  return String();
}

void forget(const String& path) { g_files.erase(toLowerAscii(path)); }

void clear() {
  g_files.clear();
  g_folders.clear();
}

}  // namespace UnreadFiles
}  // namespace Engine
