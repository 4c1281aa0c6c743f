#pragma once
// Loading a group/key value file (constants, settings) into a store.
#include "core/types.h"
#include "settings/value_store.h"

namespace Engine {

class iFile;

// Reads the XML document of that name through the resource manager (any
// failure gives an empty document, logged by the reader), copies its values
// into the store and drops the document from the cache. False when the file
// is missing, does not parse or holds no group.
Bool loadValueFile(const String& file_name, cValueStore& store);
// The same from an open file; `name` names it in the reader's error.
Bool loadValueFile(iFile& file, const String& name, cValueStore& store);
// What the writable folder holds under the name and the game cannot read: a
// file it may not open or read whole, one larger than `largest` bytes
// (refused before it is read), or something else in a file's place.
struct UnreadableCopy {
  String where;  // "'<path>'"; empty when it holds a readable file or nothing
  String cause;
};
UnreadableCopy findUnreadableCopy(const String& file_name, Int largest);

}  // namespace Engine
