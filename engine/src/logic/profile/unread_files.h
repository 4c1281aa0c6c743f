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

// The file could not be read: logged "(EE)" naming it and the cause, and
// told to the player the first time.
void markFile(const String& path, const String& cause);
// The folder could not be listed: no file in it is written.
void markFolder(const String& folder, const String& cause);
// Why a write to the path is refused; empty when it is not.
String refusal(const String& path);
// The file was read whole since: what it holds is known again.
void forget(const String& path);
// A new run: nothing was found unreadable yet.
void clear();

}  // namespace UnreadFiles
}  // namespace Engine
