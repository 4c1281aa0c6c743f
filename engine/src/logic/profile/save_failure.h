#pragma once
// What a profile save that failed (a full disk, a folder made read-only)
// does besides keeping the values in memory: an "(EE)" line naming the file,
// and a box telling the player, once until a save succeeds again. A file or
// folder of the store that cannot be read is told the same way.
#include "core/types.h"

namespace Engine {
namespace SaveFailure {

// Inside the handler of the failed save's exception.
void report();
// A profile file or folder cannot be read: `logged` in the log, the box
// told at once; what fails after it in the run is logged, not told again.
void reportUnread(const String& logged, const String& title, const String& text);
// What could not be read was read whole since: saves are told as ever.
void clearUnread();
// A save succeeded: the next failure is told again.
void clear();
// Whether a save failed since the last one that succeeded, or something
// the store could not read was told in this run.
Bool failing();
// A new run: nothing failed yet, nothing was told.
void reset();

}  // namespace SaveFailure
}  // namespace Engine
