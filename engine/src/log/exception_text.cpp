#include <exception>

#include "core/cstring.h"
#include "core/titled_string.h"
#include "log/log.h"
#include "math/encoding.h"

namespace Engine {

// The engine throws texts of several kinds (a C string, its string types,
// the standard exceptions); a handler that catches them all tells them
// apart here.
String describeCurrentException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "No error.";
  try {
    std::rethrow_exception(current);
  } catch (const char* text) {
    return text ? text : "Unknown error.";
  } catch (const cString<String>& text) {
    return text;
  } catch (const cString<WString>& text) {
    return utf16ToUtf8(text.data(), text.size());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown error.";
  }
}

String titleOfCurrentException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "Error";
  try {
    std::rethrow_exception(current);
  } catch (const cTitledString& text) {
    return text.title();
  } catch (...) {
    return "Error";
  }
}

}  // namespace Engine
