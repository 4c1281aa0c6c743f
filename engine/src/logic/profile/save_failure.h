#pragma once
// What a profile save that failed (a full disk, a folder made read-only)
// does besides keeping the values in memory: an "(EE)" line naming the file,
// and a box telling the player, once until a save succeeds again.
#include "core/types.h"

namespace Engine {
namespace SaveFailure {

// Inside the handler of the failed save's exception.
void report();
// A save succeeded: the next failure is told again.
void clear();
// Whether a save failed since the last one that succeeded.
Bool failing();
// A new run: nothing failed yet, nothing was told.
void reset();

}  // namespace SaveFailure
}  // namespace Engine
