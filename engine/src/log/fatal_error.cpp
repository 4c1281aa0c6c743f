#include "log/log.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace Engine {

namespace {
FatalErrorCallback g_fatal_error_callback = nullptr;
FatalErrorPump g_fatal_error_pump = nullptr;
}  // namespace

void setFatalErrorCallback(FatalErrorCallback callback) { g_fatal_error_callback = callback; }
void setFatalErrorPump(FatalErrorPump pump) { g_fatal_error_pump = pump; }

void reportFatalError(const String& message, Int code) { fatalError(message, code, g_fatal_error_callback); }

void fatalError(const String& message, Int, FatalErrorCallback callback) {
  iLogManager::instance()->getLog(L"error", false)->printf("%s", message.c_str());
  Platform::showWarningBox("Error", lastErrorText());
  if (callback) callback();
  Platform::postQuitMessage(0);
  if (!g_fatal_error_pump) return;
  g_fatal_error_pump();
  // The pump took the quit message; the engine's loop must see one too, so
  // that the program ends through the shutdown callback, which lets go of
  // the services before they are deleted.
  Platform::postQuitMessage(0);
}

}  // namespace Engine
