#pragma once
// Whole text files written in one call, and length-prefixed strings and
// counted characters through an open file.
#include "core/types.h"
#include "files/file.h"

namespace Engine {

// Both write into the writable folder through the file manager's atomic
// saveFile: a crash leaves the old or the new file, never a broken one.
// Return the bytes written; a failure throws like saveFile.
Int writeTextFile(const String& name, const String& text);
// FF FE, then the text as UTF-16 little-endian.
Int writeUtf16File(const String& name, const WString& text);

// UInt32 little-endian count (bytes, or UTF-16 units), then the data.
Int writeString(iFile* file, const String& text);
Int writeWString(iFile* file, const WString& text);
// Read what the two writers wrote; return the bytes the file delivered. A
// count the file cannot hold (past its end, or over 65,536 units for the
// wide form) gives the empty string without reading the characters.
Int readString(iFile* file, String& target);
Int readWString(iFile* file, WString& target);

Int writeChars(iFile* file, const char* buffer, Int count);
Int writeCharsA(iFile* file, const char* buffer, Int count);
Int readChars(iFile* file, char* buffer, Int count);
Int writeWChars(iFile* file, const wchar_t* buffer, Int count);
Int readWChars(iFile* file, wchar_t* buffer, Int count);

}  // namespace Engine
