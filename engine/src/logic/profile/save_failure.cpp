#include "save_failure.h"

#include "files/file_manager.h"
#include "log/log.h"
#include "platform/message_box.h"

namespace Engine {
namespace SaveFailure {
namespace {

// Process-wide: replacing the profile object (another player, a reset)
// while the disk is full must not tell the player again.
Bool g_told = false;
// A file or folder could not be read: the player was told that nothing is
// written over it, and the saves refused for it tell her nothing new.
Bool g_unread = false;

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

}  // namespace

void report() {
  const String cause = describeCurrentException();
  logMessage("(EE) Profile not saved: %s", cause.c_str());
  if (g_told || g_unread) return;
  g_told = true;
  Platform::showWarningBox("Progress not saved", "Your progress cannot be saved: " + withinFolder(cause) +
                                                     "\nThe game goes on. Once the file can be written again\n"
                                                     "(free disk space, a writable folder), its next save "
                                                     "stores everything.");
}

void reportUnread(const String& logged, const String& title, const String& text) {
  logMessage("(EE) Profile not loaded: %s; it is not written in this run.", logged.c_str());
  g_unread = true;
  Platform::showWarningBox(title, text);
}

void clearUnread() { g_unread = false; }

void clear() {
  if (g_told) logMessage("(II) Profile: saved again.");
  g_told = false;
}

Bool failing() { return g_told || g_unread; }

void reset() {
  g_told = false;
  g_unread = false;
}

}  // namespace SaveFailure
}  // namespace Engine
