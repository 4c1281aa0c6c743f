#pragma once
// Paths between the engine's UTF-16 text and the system's UTF-8 bytes,
// without the length limit of the short-text conversions.
#include "core/types.h"

namespace Engine {

String pathToUtf8(const WString& path);
WString pathFromUtf8(const String& path);

}  // namespace Engine
