#pragma once
// The profile files and folders that the store found on disk but could not
// read in this run: a file it may not open (its mode, another owner), a
// folder in a file's place, an I/O error, a folder it may not list. Such a
// read is no damage: the player is told, as a failed save tells her, and
// none of them is written, replaced or rotated into a backup for the rest of
// the run, since the store does not know what they hold.
#include "core/types.h"

namespace Engine {
namespace UnreadFiles {

// What kept a file from being read, as the player is told it.
enum class eWhy {
  Unopened,  // its mode, another owner
  Partial,   // an I/O error, a file cut short while read
  NotAFile,  // a folder, a FIFO in its place
  Damaged,   // damaged with no backup, and it could not be kept aside
};

// The file could not be read: logged "(EE)" naming it and the cause, and
// told to the player the first time.
void markFile(const String& path, eWhy why, const String& cause);
// The file is damaged, no backup gave its values, and it was kept aside
// under another name, so that no save writes over it: told to the player,
// and the run saves as any other.
void keptAside(const String& path, const String& aside);
// The folder could not be listed or its files looked up: no file in it is
// written.
void markFolder(const String& folder, const String& cause);
// Whether the folder could not be listed, or its files looked up.
Bool folderUnread(const String& folder);
// Why a write to the path is refused; empty when it is not.
String refusal(const String& path);
// The file was read whole since: what it holds is known again, and once
// nothing is left unread, the run is told and saves as any other.
void forget(const String& path);
// A new run: nothing was found unreadable yet.
void clear();

}  // namespace UnreadFiles
}  // namespace Engine
