#include "save_failure.h"

#include <sys/stat.h>

#include <iterator>

#include "files/file_manager.h"
#include "files/save_error.h"
#include "log/log.h"
#include "platform/message_box.h"

namespace Engine {
namespace SaveFailure {
namespace {

// Process-wide: replacing the profile object (another player, a reset)
// while the disk is full must not tell the player again.
// The files whose last save failed.
std::set<String> g_failing;
// The player was told since the last time no file failed.
Bool g_told = false;
// A file or folder could not be read: the player was told that nothing is
// written over it, and the saves refused for it tell her nothing new.
Bool g_unread = false;
// The run ends: a failure told now is not written by any later save.
Bool g_ending = false;
// The files saved whose backup's last copy failed: the progress is on
// disk, the backup as it was.
std::set<String> g_backups_failing;
// The files whose last save failed where the file on disk lacks only its
// closing mark.
std::set<String> g_marks_failing;
// The player was told of such a file.
Bool g_told_kept = false;
// Its box, held until the save ends.
String g_held_title;
String g_held_text;

// The box names files from the writable folder on, as the game's window
// has room for.
String withinFolder(String text) {
  const auto* files = dynamic_cast<const cFileManager*>(iFileManager::instance());
  const String folder = files ? files->getWritablePath() : String();
  if (folder.empty()) return text;
  for (std::size_t at = text.find(folder); at != String::npos; at = text.find(folder, at))
    text.erase(at, folder.size());
  return text;
}

// The game still holds its writable folder, but the folder was removed:
// nothing written there can be found again, by this run or the next.
Bool folderRemoved() {
  const auto* files = dynamic_cast<const cFileManager*>(iFileManager::instance());
  struct stat info {};
  return files && files->getWritableHandle() >= 0 && ::fstat(files->getWritableHandle(), &info) == 0 &&
         info.st_nlink == 0;
}

// Why the save being handled failed, as the file manager told its cause.
struct Fault {
  eSaveFault kind = eSaveFault::Other;
  String blocker;
};

Fault currentFault() {
  try {
    throw;
  } catch (const cSaveError& error) {
    return {error.fault(), error.blocker()};
  } catch (...) {
  }
  return {};
}

// What the player can do about it while the game goes on.
String remedy(const Fault& fault) {
  switch (fault.kind) {
    case eSaveFault::NoSpace:
      return "The disk is full. The game goes on; once there is free disk space,\n"
             "the file's next save stores everything.";
    case eSaveFault::NotPermitted:
      return "The game may not write there. The game goes on; once the folder is writable\n"
             "(check its owner and permissions), the file's next save stores everything.";
    case eSaveFault::Blocked:
      return "Something other than a file lies at '" + withinFolder(fault.blocker) +
             "'.\nThe game goes on; once it is removed, the file's next save stores everything.";
    case eSaveFault::TooLarge:
      return "This player's file holds more than the game keeps, so no later save can store it.\n"
             "The game goes on; a new player made in Players is saved as ever.";
    case eSaveFault::Other: break;
  }
  return "The game goes on. Once the file can be written again,\nits next save stores everything.";
}

// The box's text. The log names a file past the store's bound with its
// sizes; the box, as wide as the window allows, says it in short.
String told(const String& path, const String& cause, const Fault& fault) {
  const String what = fault.kind == eSaveFault::TooLarge ? "'" + withinFolder(path) + "' would be too large."
                                                          : withinFolder(cause);
  String then = g_ending ? String("The game ends: what was played since the last save is lost.") : remedy(fault);
  if (folderRemoved()) then = "The game's folder was removed while the game ran:\nthis run's progress cannot be saved.";
  return "Your progress cannot be saved: " + what + "\n" + then;
}

void noneFailing() {
  if (!g_failing.empty() || !g_backups_failing.empty() || !g_marks_failing.empty() || !(g_told || g_told_kept))
    return;
  logMessage("(II) Profile: saved again.");
  g_told = false;
  g_told_kept = false;
}

// The first box of a save whose progress is on disk.
void holdBox(const String& title, const String& text) {
  if (g_told || g_told_kept || g_unread || !g_held_title.empty()) return;
  g_held_title = title;
  g_held_text = text;
}

void settleSet(std::set<String>& failing, const std::set<String>& tried) {
  for (auto at = failing.begin(); at != failing.end();) at = tried.count(*at) ? std::next(at) : failing.erase(at);
}

}  // namespace

void report(const String& path, eUnsaved unsaved) {
  const String cause = describeCurrentException();
  if (unsaved == eUnsaved::Nothing) {
    logMessage("(EE) Profile not saved: %s; the file on disk holds what it would write.", cause.c_str());
    saved(path);
    return;
  }
  if (unsaved == eUnsaved::ClosingMark) {
    logMessage("(EE) Profile not saved: %s; the file on disk lacks only its mark that the game was closed.",
               cause.c_str());
    g_failing.erase(path);
    g_marks_failing.insert(path);
    const String then =
        g_ending ? String("The game ends; the list is left as it was.") : remedy(currentFault());
    holdBox("Player list not saved", "The player list cannot be saved: " + withinFolder(cause) +
                                         "\nOnly its mark that the game was closed is not saved: your progress is "
                                         "saved.\n" +
                                         then);
    return;
  }
  logMessage("(EE) Profile not saved: %s", cause.c_str());
  g_marks_failing.erase(path);
  g_failing.insert(path);
  if (g_told || g_unread) return;
  g_told = true;
  Platform::showWarningBox("Progress not saved", told(path, cause, currentFault()));
}

void saved(const String& path) {
  g_failing.erase(path);
  g_marks_failing.erase(path);
  noneFailing();
}

void backupNotSaved(const String& path) {
  const String cause = describeCurrentException();
  logMessage("(EE) Profile backup not saved: %s", cause.c_str());
  g_backups_failing.insert(path);
  const String then = g_ending ? String("The game ends; the backup is left as it was.")
                               : remedy(currentFault());
  holdBox("Backup not saved",
          "A backup copy cannot be saved: " + withinFolder(cause) + "\nYour progress itself is saved.\n" + then);
}

void backupSaved(const String& path) {
  g_backups_failing.erase(path);
  noneFailing();
}

void tellHeld() {
  const String title = g_held_title;
  const String text = g_held_text;
  g_held_title.clear();
  g_held_text.clear();
  if (title.empty() || failing() || g_told) return;
  g_told_kept = true;
  Platform::showWarningBox(title, text);
}

void settle(const std::set<String>& tried) {
  settleSet(g_failing, tried);
  settleSet(g_backups_failing, tried);
  settleSet(g_marks_failing, tried);
  noneFailing();
  tellHeld();
}

void reportNotLoaded(const String& logged, const String& title, const String& text) {
  logMessage("(EE) Profile not loaded: %s.", logged.c_str());
  Platform::showWarningBox(title, text);
}

void reportUnread(const String& logged, const String& title, const String& text) {
  g_unread = true;
  reportNotLoaded(logged + "; it is not written in this run", title, text);
}

void clearUnread() { g_unread = false; }

void runEnds() { g_ending = true; }

Bool failing() { return !g_failing.empty() || g_unread; }

void reset() {
  g_failing.clear();
  g_told = false;
  g_unread = false;
  g_ending = false;
  g_backups_failing.clear();
  g_marks_failing.clear();
  g_told_kept = false;
  g_held_title.clear();
  g_held_text.clear();
}

}  // namespace SaveFailure
}  // namespace Engine
