#include "save_failure.h"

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

}  // namespace

void report() {
  const String cause = describeCurrentException();
  logMessage("(EE) Profile not saved: %s", cause.c_str());
  if (g_told || g_unread) return;
  g_told = true;
  Platform::showWarningBox("Progress not saved", "Your progress cannot be saved: " + cause +
                                                     "\nThe game goes on; once the file can be written again "
                                                     "(free disk space, a writable folder), its next save "
                                                     "stores everything.");
}

void reportUnread(const String& what) {
  logMessage("(EE) Profile not loaded: %s; it is not written in this run.", what.c_str());
  g_unread = true;
  Platform::showWarningBox("Progress not loaded",
                           "Your progress cannot be read: " + what +
                               ".\nThe game goes on without it and writes nothing over it; once it can be read "
                               "again (its owner, its permissions), start the game again to find your progress.");
}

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
