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
  if (g_fatal_error_pump) g_fatal_error_pump();
}

}  // namespace Engine
