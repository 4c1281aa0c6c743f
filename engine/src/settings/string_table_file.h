#pragma once
// Reading the string table and writing the dump of untranslated texts.
#include <map>

#include "core/types.h"

namespace Engine {

// Every child of the root is one entry: its "text" child's text maps to its
// "translation" child's text; a later entry replaces an earlier one. Nothing
// happens when the file manager does not know the file.
void readStringTable(const String& file_name, std::map<WString, WString>& table);

// The text as UTF-16 little-endian without a byte-order mark, replacing the
// writable folder's file atomically; throws on failure.
void writeStringDump(const String& file_name, const WString& text);

}  // namespace Engine
