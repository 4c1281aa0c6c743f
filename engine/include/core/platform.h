#pragma once
// Small platform helpers of the engine: time, sleeping, cursor, folders.
#include "core/types.h"
#include "math/point.h"

namespace Engine {

void sleepMs(UInt ms);
UInt getTimeMs();
void yieldThread();
void hideCursor();
void showCursor();
// The pointer in the main window's client area, in pixels.
Point getCursorClientPos();
// The largest finite Float: every "is the machine fast enough" check passes.
Float getDevicePerformance();
// The system's text for the last failed call (errno), empty when none.
String getLastErrorText();
// The per-user application-data folder ($XDG_DATA_HOME, else
// ~/.local/share), created 0700 when missing. UTF-8, without trailing '/'.
String getCommonAppDataFolder();
// Where file logs go: the current folder.
String getLogFolder();

}  // namespace Engine
