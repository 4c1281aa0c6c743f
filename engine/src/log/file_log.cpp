/*
 * Each cLog writes timestamped, numbered lines to one text file, opened in the log folder when it
 * is built and closed when it is destroyed. Both printf variants format at most 2048 characters
 * and pass through writeLine, which flushes after every line.
 */
#include <cstdarg>
#include <ctime>
#include <cwchar>

#include "core/cstring.h"
#include "core/platform.h"
#include "log/log.h"
#include "math/encoding.h"

namespace Engine {

namespace {

// Every cLog shares this counter, so line numbers run across all open logs together, and
// resetLineCounter restarts them for all of them.
Int g_line_counter = 0;

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

cLog::cLog(const WString& name, Bool overwrite) {
  const std::tm now = localNow();
  m_path = getLogFolder() + "/" + utf16ToUtf8(name.data(), name.size()) + ".log";
  m_file = std::fopen(m_path.c_str(), overwrite ? "w" : "a");
  // When the file cannot be opened, the object is never built; the thrown wide text starts with
  // lastErrorText.
  if (!m_file) {
    const String message = lastErrorText() + "Unable to open [" + m_path + "] log file.\n";
    throw cString<WString>(utf8ToUtf16(message.data(), message.size()));
  }
  // tm_mon counts from zero and tm_year from 1900, hence the +1 and the +1900.
  std::fprintf(m_file, "%02d/%02d/%04d - %02d:%02d:%02d --------------------------------------------------------\n",
               now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
  std::fflush(m_file);
}

cLog::~cLog() {
  if (m_file) std::fclose(m_file);
}

void cLog::resetLineCounter() { g_line_counter = 0; }

void cLog::writeLine(const String& text) {
  const std::tm now = localNow();
  const Int number = g_line_counter++;
  std::fprintf(m_file, "[%02d:%02d:%02d - %05d]\t%s\n", now.tm_hour, now.tm_min, now.tm_sec, number, text.c_str());
  std::fflush(m_file);
}

void cLog::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const String text = formatBounded(2048, format, args);
  va_end(args);
  writeLine(text);
}

void cLog::printfW(const wchar_t* format, ...) {
  wchar_t buffer[2048];
  va_list args;
  va_start(args, format);
  const int written = std::vswprintf(buffer, 2048, format, args);
  va_end(args);
  // A negative return covers truncation, after which the buffer need not end in a terminator;
  // forcing the last slot keeps wcslen inside it.
  if (written < 0) buffer[2047] = L'\0';
  writeLine(utf16ToUtf8(buffer, std::wcslen(buffer)));
}

}  // namespace Engine
