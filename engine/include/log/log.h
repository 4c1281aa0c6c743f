#pragma once
// Named logs, the printf-style syslog helper and the fatal-error report.
//
// Callers start their messages with a severity prefix: "(EE) " errors,
// "(WW) " warnings, "(II) " information, " --- " state changes, "** "
// particle-effect problems.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>

#include "core/singleton.h"
#include "core/types.h"

namespace Engine {

class iLog {
 public:
  virtual void printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void printfW(const wchar_t* format, ...) = 0;
  virtual ~iLog() = default;
};

// Discards every line.
class cLogNull : public iLog {
 public:
  void printf(const char*, ...) override {}
  void printfW(const wchar_t*, ...) override {}
};

// A timestamped, numbered text log "<getLogFolder()>/<name>.log". All file
// logs share one line counter. Opening failure throws cString<WString>.
class cLog : public iLog {
 public:
  cLog(const WString& name, Bool overwrite);
  ~cLog() override;
  void printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void printfW(const wchar_t* format, ...) override;

  const String& getPath() const { return m_path; }
  static void resetLineCounter();

 private:
  void writeLine(const String& text);

  String m_path;
  std::FILE* m_file = nullptr;
};

class iLogManager : public cSingleton<iLogManager> {
 public:
  ~iLogManager() override;
  virtual iLog* getLog(const WString& name, Bool overwrite) = 0;

 protected:
  std::map<WString, std::unique_ptr<iLog>> m_logs;
};

// Hands out one discarding log for every name. For developers, setting the
// environment variable ORVANTA_LOG=stderr makes every name write to stderr.
class cLogManager : public iLogManager {
 public:
  iLog* getLog(const WString& name, Bool overwrite) override;
};

void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void writeSyslog(const String& text);

using FatalErrorCallback = void (*)();
void setFatalErrorCallback(FatalErrorCallback callback);
// What fatalError calls after posting the quit message: the engine object,
// which lies above the log, sets its message pump here while it exists.
using FatalErrorPump = void (*)();
void setFatalErrorPump(FatalErrorPump pump);
void reportFatalError(const String& message, Int code);
void fatalError(const String& message, Int code, FatalErrorCallback callback);

// Inside a handler: the text of the exception being handled (a C string,
// the engine's string types or a standard exception); "Unknown error." for
// any other kind.
String describeCurrentException();

// Formats into a buffer of `size` bytes and never cuts a UTF-8 character in
// half; returns the text.
String formatBounded(std::size_t size, const char* format, va_list args);

}  // namespace Engine

// The process-wide last error text of the XML parser, the pack reader and the
// graphics device.
String& lastErrorText();
String getSystemErrorText();
