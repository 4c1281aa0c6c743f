#pragma once
// Loading a group/key value file (constants, settings) into a store.
#include "core/types.h"
#include "settings/value_store.h"

namespace Engine {

// Reads the XML document of that name through the resource manager (any
// failure gives an empty document, logged by the reader), copies its values
// into the store and drops the document from the cache.
void loadValueFile(const String& file_name, cValueStore& store);

}  // namespace Engine
