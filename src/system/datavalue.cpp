#include "system/datavalue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "log/log.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

void warn(const char* file, const char* key, const String& text, Double low, Double high) {
  Engine::logMessage("(WW) File '%s': '%s' = '%s' is out of range [%g, %g].", file ? file : "", key, text.c_str(),
                     low, high);
}

}  // namespace

template <class T>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, T& value, T low, T high, const char* file,
                 eOutOfRange policy) {
  const WString text = element.getAttribute(key);
  if (text.empty()) return false;
  // Read as a Double so that a number beyond T's range is seen, not refused.
  Double read = std::numeric_limits<Double>::quiet_NaN();
  fromString(read, text);
  if (read >= static_cast<Double>(low) && read <= static_cast<Double>(high)) {
    value = static_cast<T>(read);
    return true;
  }
  // Elements read again for every object made from them (an enemy per
  // spawn) report their damage once a run.
  static std::set<String> reported;
  const String name = wideToUtf8(key);
  const String shown = wideToUtf8(text);
  if (reported.insert(String(file ? file : "") + '\n' + name + '\n' + shown).second)
    warn(file, name.c_str(), shown, static_cast<Double>(low), static_cast<Double>(high));
  if (policy == eOutOfRange::kClamp && !std::isnan(read))
    value = read < static_cast<Double>(low) ? low : high;
  return false;
}

template Bool readInRange<Float>(const Engine::iXML&, const wchar_t*, Float&, Float, Float, const char*, eOutOfRange);
template Bool readInRange<Int>(const Engine::iXML&, const wchar_t*, Int&, Int, Int, const char*, eOutOfRange);
template Bool readInRange<UInt>(const Engine::iXML&, const wchar_t*, UInt&, UInt, UInt, const char*, eOutOfRange);

Bool checkInRange(Float& value, Float low, Float high, Float fallback, const char* file, const char* key,
                  eOutOfRange policy) {
  if (value >= low && value <= high) return true;
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<Double>(value));
  warn(file, key, text, low, high);
  if (policy == eOutOfRange::kClamp && !std::isnan(value))
    value = value < low ? low : high;
  else
    value = fallback;
  return false;
}
