/*
 * Forwards the engine's timing, cursor and folder calls to the Platform layer, and fixes a few
 * values that have no platform source.
 */
#include <cerrno>
#include <cfloat>
#include <cstring>

#include "core/platform.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"

namespace Engine {

void sleepMs(UInt ms) { Platform::clock().sleepMs(ms); }
UInt getTimeMs() { return Platform::clock().getTimeMs(); }
void yieldThread() { Platform::clock().yieldThread(); }
void hideCursor() { Platform::setCursorVisible(false); }
void showCursor() { Platform::setCursorVisible(true); }

Point getCursorClientPos() {
  Point position;
  // With no main window, the position stays as Point's default.
  if (const Platform::WindowHandle window = Platform::mainWindow()) window->cursorPosition(position.x, position.y);
  return position;
}
// FLT_MAX makes any device performance test see the highest possible value.
Float getDevicePerformance() { return FLT_MAX; }

// An errno of zero gives an empty string.
String getLastErrorText() { return errno ? String(std::strerror(errno)) : String(); }

String getCommonAppDataFolder() {
  const String folder = Platform::userDataHome();
  // The folder is created on every call, before it is returned.
  Platform::createFolders0700(folder);
  return folder;
}

// This is the working directory, so cLog puts its files there.
String getLogFolder() { return "."; }

void LoadProfiler::reset() {
  m_file_manager_ms = m_open_ms = m_open_count = 0;
  m_read_ms = m_read_count = 0;
  m_read_bytes = 0;
  m_xml_ms = m_xml_count = m_texture_ms = m_texture_count = m_image_decode_count = 0;
  m_main_menu_ms = m_map_ms = m_game_level_ms = 0;
}

}  // namespace Engine

String getSystemErrorText() { return Engine::getLastErrorText(); }
