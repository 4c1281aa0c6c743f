/*
 * Converts paths between UTF-16 and UTF-8 through the length-taking encoding helpers.
 */
#include "path_text.h"

#include "math/encoding.h"

namespace Engine {

String pathToUtf8(const WString& path) { return utf16ToUtf8(path.data(), path.size()); }

WString pathFromUtf8(const String& path) { return utf8ToUtf16(path.data(), path.size()); }

}  // namespace Engine
