#include "save_failure.h"

#include "log/log.h"
#include "platform/message_box.h"

namespace Engine {
namespace SaveFailure {
namespace {

// Process-wide: replacing the profile object (another player, a reset)
// while the disk is full must not tell the player again.
Bool g_told = false;

}  // namespace

void report() {
  const String cause = describeCurrentException();
  logMessage("(EE) Profile not saved: %s", cause.c_str());
  if (g_told) return;
  g_told = true;
  Platform::showWarningBox("Progress not saved", "Your progress cannot be saved: " + cause +
                                                     "\nThe game goes on; once the file can be written again "
                                                     "(free disk space, a writable folder), its next save "
                                                     "stores everything.");
}

void clear() {
  if (g_told) logMessage("(II) Profile: saved again.");
  g_told = false;
}

Bool failing() { return g_told; }

void reset() { g_told = false; }

}  // namespace SaveFailure
}  // namespace Engine
