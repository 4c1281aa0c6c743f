#pragma once
// What a profile save that failed (a full disk, a folder made read-only,
// something in the way of a file, the game's folder removed) does besides
// keeping the values in memory: an "(EE)" line naming the file, and a box
// telling the player with the remedy that fits the cause, once until no
// file fails any more. Each
// file is saved on its own, so one that keeps failing tells nothing new
// while the others are written. A file or folder of the store that cannot
// be read is told the same way.
#include <set>

#include "core/types.h"

namespace Engine {
namespace SaveFailure {

// What a failed save leaves unsaved, as the file on disk tells.
enum class eUnsaved {
  Progress,     // what the save would write
  ClosingMark,  // only the list's mark that the game was closed, which nothing reads
  Nothing,      // the file on disk holds what the save would write
};
// Inside the handler of the exception of the failed save of `path`. A save
// that leaves only the closing mark unsaved is told as what was not saved,
// the progress being on disk, and one that leaves nothing unsaved is only
// logged; neither is counted by failing().
void report(const String& path, eUnsaved unsaved = eUnsaved::Progress);
// The file was saved.
void saved(const String& path);
// Inside the handler of the exception of the failed copy of the backup of
// `path`, which itself was saved: told as what was not saved, the progress
// being on disk. Not counted by failing().
void backupNotSaved(const String& path);
// What was not saved while the progress is on disk (a backup, the closing
// mark) is told once the save ends, and only when no file of progress
// failed in it: the box says the progress is saved.
void tellHeld();
// The backup of `path` was copied, or needed no copy.
void backupSaved(const String& path);
// A save tried these files: the failure of any other (a player deleted, or
// moved to another ID) is no longer waiting to be written.
void settle(const std::set<String>& tried);
// A profile file's values were not loaded: `logged` in the log, the box
// told at once.
void reportNotLoaded(const String& logged, const String& title, const String& text);
// A profile file or folder cannot be read: told as by reportNotLoaded, and
// it is not written in the run; what fails after it in the run is logged,
// not told again.
void reportUnread(const String& logged, const String& title, const String& text);
// What could not be read was read whole since: saves are told as ever.
void clearUnread();
// The run ends: a failure told from now on says that the game ends without
// what it could not write, not that a later save stores it.
void runEnds();
// Whether a file's last save failed, or something the store could not read
// was told in this run.
Bool failing();
// A new run: nothing failed yet, nothing was told.
void reset();

}  // namespace SaveFailure
}  // namespace Engine
