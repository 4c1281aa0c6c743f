#pragma once
// The text forms of the typed values in a property file.
#include "core/types.h"
#include "logic/properties.h"

namespace Engine {

// Appends every entry of the thirteen maps, in the order of ePropertyType and
// by name within a map, as `<p n="name" v="value" t="type" />` lines.
void appendPropertyLines(String& out);

// Stores one value read from a file; false when the type name is unknown.
Bool storePropertyText(const String& type, const String& name, const String& text);

}  // namespace Engine
