#pragma once
// Where things are on this system.
#include "core/types.h"

namespace Platform {

// The running program's full path (from /proc/self/exe).
String programPath();
// $XDG_DATA_HOME when absolute, else $HOME/.local/share.
String userDataHome();
// Creates every missing folder of `path` with mode 0700; false on failure.
Bool createFolders0700(const String& path);

}  // namespace Platform
