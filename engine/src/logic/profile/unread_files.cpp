/*
 * Keeps, for the whole process, the profile files and folders found unreadable, keyed by their
 * lower-cased paths, and tells each one once through SaveFailure. markFile and markFolder record
 * and report, and refusal is asked before a write and names the entry that blocks it. forget drops
 * a file once it reads whole and, when nothing at all is left, calls clearUnread. clear empties
 * both sets and tells SaveFailure nothing.
 */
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

const char* const kListFile = "profiles.xml";

// Keeps the trailing slash, so a folder key matches only when markFolder was given the folder with
// its slash: 'Profiles/P1/a.xml' gives 'Profiles/P1/'. A path without a slash gives an empty
// string, since npos + 1 wraps to 0.
String folderOf(const String& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

void markFile(const String& path, eWhy why, const String& cause) {
  const String key = toLowerAscii(path);
  // A second mark of the same file, in any letter case, is neither logged nor told again.
  if (!g_files.insert(key).second) return;
  const String logged = "the file '" + path + "' cannot be read (" + cause + ")";
  String what;
  String once;
  switch (why) {
    case eWhy::NotAFile:
      what = "Something other than a file lies at '" + path + "'.";
      once = "a file lies there";
      break;
    case eWhy::Partial:
      what = "'" + path + "' cannot be read to its end.";
      once = "it reads whole";
      break;
    case eWhy::Unopened:
      what = "'" + path + "' cannot be opened: check its owner and permissions.";
      once = "it opens";
      break;
    case eWhy::Damaged:
      what = "'" + path + "' is damaged, and no backup holds its progress.";
      once = "it is moved away";
      break;
  }
  // The list names the players: without it they come from other files, and
  // no save is made (the store cannot tell whose ID is whose).
  if (getFileName(path) == kListFile) {
    SaveFailure::reportUnread(logged, "Player list not loaded",
                              what + "\nThe players are read from other files, and nothing is saved in this run:\n" +
                                  "progress made in it is lost when the game ends.\nStart the game again once " + once +
                                  ", so that progress is kept.");
    return;
  }
  SaveFailure::reportUnread(
      logged, "Progress not loaded",
      what + "\nThe game goes on without it and writes nothing over it.\nStart the game again once " + once + ".");
}

void keptAside(const String& path, const String& aside) {
  SaveFailure::reportNotLoaded(
      "the file '" + path + "' is damaged, and no backup holds its values; it is kept as '" + aside + "'",
      "Progress not loaded",
      "'" + path + "' is damaged, and no backup holds its progress.\nThe game goes on without it and keeps it as '" +
          aside + "'.");
}

void markFolder(const String& folder, const String& cause) {
  const String key = toLowerAscii(folder);
  if (!g_folders.insert(key).second) return;
  SaveFailure::reportUnread("the folder '" + folder + "' cannot be listed (" + cause + ")", "Progress not loaded",
                            "The folder '" + folder +
                                "' cannot be opened: check its owner and permissions.\n"
                                "The game goes on without its players and writes nothing there.\n"
                                "Start the game again once it opens.");
}

Bool folderUnread(const String& folder) { return g_folders.count(toLowerAscii(folder)) != 0; }

// The file's own mark is checked before its folder's, so a marked file inside an unread folder
// gets the file's reason.
String refusal(const String& path) {
  const String key = toLowerAscii(path);
  if (g_files.count(key)) return "'" + path + "' could not be read, so it is not written over";
  if (g_folders.count(folderOf(key)))
    return "the folder '" + folderOf(path) + "' could not be listed, so '" + path + "' is not written";
  return String();
}

void forget(const String& path) {
  // Folders are never removed from their set here, so no forget calls clearUnread while any folder
  // stays marked.
  if (g_files.erase(toLowerAscii(path)) != 0 && g_files.empty() && g_folders.empty()) SaveFailure::clearUnread();
}

void clear() {
  g_files.clear();
  g_folders.clear();
}

}  // namespace UnreadFiles
}  // namespace Engine
