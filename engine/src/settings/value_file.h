#pragma once
// Loading a group/key value file (constants, settings) into a store.
#include <cstdint>

#include "core/types.h"
#include "settings/value_store.h"

namespace Engine {

class iFile;

// Reads the XML document of that name (any failure gives an empty document,
// logged by the reader) and copies its values into the store. The document
// is read within its own bound, never charged to the budget of what the game
// holds nor cached: the next reader sees the file as it is then. False when
// the file is missing, does not parse or holds no group.
Bool loadValueFile(const String& file_name, cValueStore& store);
// The same from an open file; `name` names it in the reader's error.
Bool loadValueFile(iFile& file, const String& name, cValueStore& store);
// What the writable folder holds under the name: nothing or a file the game
// reads; one it cannot read (it may not open it or read it whole, or
// something else lies in a file's place), whose contents are unknown; or one
// larger than `largest` bytes, which no save of the game writes: a damaged
// one, not read.
struct WritableCopy {
  enum class eState { Readable, Unreadable, Oversized };
  eState state = eState::Readable;
  String where;  // "'<path>'"; empty when Readable
  String cause;
};
WritableCopy checkWritableCopy(const String& file_name, std::uint64_t largest);

}  // namespace Engine
