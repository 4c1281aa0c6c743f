/*
 * getLog ignores both the name and the flag. It returns one of two function-local logs, chosen
 * once from the ORVANTA_LOG variable on the first call, so later changes to that variable have no
 * effect.
 */
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "log/log.h"

namespace Engine {

namespace {

// Developer aid: every log line to stderr.
class cLogStderr : public iLog {
 public:
  void printf(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    const String text = formatBounded(2048, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void printfW(const wchar_t* format, ...) override {
    wchar_t buffer[2048];
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer, 2048, format, args);
    va_end(args);
    std::fprintf(stderr, "%ls\n", buffer);
  }
};

cLogManager g_log_manager;

}  // namespace

iLogManager::~iLogManager() = default;

iLog* cLogManager::getLog(const WString&, Bool) {
  static const bool to_stderr = [] {
    const char* v = std::getenv("ORVANTA_LOG");
    return v && std::strcmp(v, "stderr") == 0;
  }();
  // These live until exit; callers never own or delete the returned pointer.
  static cLogNull null_log;
  static cLogStderr stderr_log;
  if (to_stderr) return &stderr_log;
  return &null_log;
}

void writeSyslog(const String& text) {
  iLogManager::instance()->getLog(L"syslog", false)->printf("%s", text.c_str());
}

void logMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Syslog text is capped at 1024 bytes, half the cap of the log printf methods.
  const String text = formatBounded(1024, format, args);
  va_end(args);
  writeSyslog(text);
}

}  // namespace Engine

// One process-wide string outside Engine; cLog's open failure reads it.
String& lastErrorText() {
  static String text;
  return text;
}
