#include <cstdarg>
#include <ctime>
#include <cwchar>

#include "core/cstring.h"
#include "core/platform.h"
#include "log/log.h"

namespace Engine {

namespace {

Int g_line_counter = 0;

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// Wide text holds UTF-16 units; written as UTF-8.
String unitsToUtf8(const wchar_t* text) {
  String out;
  for (; *text; ++text) {
    unsigned c = static_cast<unsigned>(*text) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && (text[1] & 0xFC00) == 0xDC00) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<unsigned>(text[1]) & 0xFFFF) - 0xDC00);
      ++text;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

cLog::cLog(const WString& name, Bool overwrite) {
  const std::tm now = localNow();
  m_path = getLogFolder() + "/" + unitsToUtf8(name.c_str()) + ".log";
  m_file = std::fopen(m_path.c_str(), overwrite ? "w" : "a");
  if (!m_file) {
    WString message;
    for (unsigned char c : lastErrorText() + "Unable to open [" + m_path + "] log file.\n") message += static_cast<wchar_t>(c);
    throw cString<WString>(message);
  }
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
  if (written < 0) buffer[2047] = L'\0';
  writeLine(unitsToUtf8(buffer));
}

}  // namespace Engine
