/*
 * Reads a number, or a group of numbers, from an attribute through a Double, so that text beyond
 * the target type is seen rather than refused. A value is accepted only when every part lies
 * within [low, high]. Damaged values go to reportOutOfRange, which uses a static set to log each
 * distinct file, owner, key, text and range once a run; checkInRange logs every time it fails.
 */
#include "system/datavalue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <set>

#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "xml/xml.h"

namespace {

// "File 'f': " and, when given, "owner: ".
String place(const char* file, const char* owner) {
  String text = String("File '") + (file ? file : "") + "': ";
  if (owner) text += String(owner) + ": ";
  return text;
}

void warn(const char* file, const char* key, const String& text, Double low, Double high, const char* owner = nullptr) {
  Engine::logMessage("(WW) %s'%s' = '%s' is out of range [%g, %g].", place(file, owner).c_str(), key, text.c_str(), low,
                     high);
}

// Reads `read`, a value of several Float components, from the attribute:
// true when every component read and lies within the range. The reader
// leaves a component it cannot read as it was: NaN, outside every range.
template <class T, std::size_t N>
Bool readParts(const Engine::iXML& element, const wchar_t* key, T& read, Float* const (&parts)[N], Float low,
               Float high, const char* file) {
  const WString text = element.getAttribute(key);
  if (isAbsent(element, key, text)) return false;
  for (Float* part : parts) *part = std::numeric_limits<Float>::quiet_NaN();
  fromString(read, text);
  if (std::all_of(std::begin(parts), std::end(parts), [&](const Float* part) { return *part >= low && *part <= high; }))
    return true;
  // Only the report happens here. The caller's value is never touched, so a rejected group leaves
  // it as it was.
  reportOutOfRange(file, key, text, static_cast<Double>(low), static_cast<Double>(high));
  return false;
}

}  // namespace

Bool isAbsent(const Engine::iXML& element, const wchar_t* key, const WString& text) {
  // Empty text alone is not enough: an attribute written as key="" is present in the map, and it
  // counts as damaged.
  return text.empty() && element.getAttributes().count(key) == 0;
}

// Elements read again for every object made from them (an enemy per spawn)
// report their damage once a run.
void reportOutOfRange(const char* file, const wchar_t* key, const WString& text, Double low, Double high,
                      const char* owner) {
  static std::set<String> reported;
  const String name = wideToUtf8(key);
  const String shown = wideToUtf8(text);
  // Two readers of one attribute may hold it to different ranges.
  char range[64];
  std::snprintf(range, sizeof range, "\n%g\n%g", low, high);
  // Joining every part with newlines keeps a text and a range from running together into another
  // entry. With low 0 and high 1, the range part is "\n0\n1". insert's second is false for an
  // entry already logged, and that suppresses the line.
  if (reported.insert(place(file, owner) + '\n' + name + '\n' + shown + range).second)
    warn(file, name.c_str(), shown, low, high, owner);
}

void reportMissingLevels(const char* file, const wchar_t* key, const WString& text, std::size_t given,
                         std::size_t count, const char* owner) {
  const String name = wideToUtf8(key);
  if (given == 0)
    Engine::logMessage("(WW) %s'%s' is missing.", place(file, owner).c_str(), name.c_str());
  else
    Engine::logMessage("(WW) %s'%s' = '%s' gives %zu of %zu values.", place(file, owner).c_str(), name.c_str(),
                       wideToUtf8(text).c_str(), given, count);
}

template <class T>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, T& value, T low, T high, const char* file,
                 eOutOfRange policy) {
  const WString text = element.getAttribute(key);
  if (isAbsent(element, key, text)) return false;
  // Read as a Double so that a number beyond T's range is seen, not refused.
  Double read = std::numeric_limits<Double>::quiet_NaN();
  fromString(read, text);
  // Example for an Int within [0, 10]: "12.7" fails, is reported, and under kClamp stores 10.
  // "abc" stays NaN and is reported, and the value is kept under either policy.
  if (isWithin(read, low, high)) {
    // Within the range, the cast cuts a fraction toward zero: "3.9" read as an Int gives 3.
    value = static_cast<T>(read);
    return true;
  }
  reportOutOfRange(file, key, text, static_cast<Double>(low), static_cast<Double>(high));
  if (policy == eOutOfRange::kClamp && !std::isnan(read))
    value = read < static_cast<Double>(low) ? low : high;
  return false;
}

// The header's extern declarations let other files use only these three; any further T needs its
// own line here.
template Bool readInRange<Float>(const Engine::iXML&, const wchar_t*, Float&, Float, Float, const char*, eOutOfRange);
template Bool readInRange<Int>(const Engine::iXML&, const wchar_t*, Int&, Int, Int, const char*, eOutOfRange);
template Bool readInRange<UInt>(const Engine::iXML&, const wchar_t*, UInt&, UInt, UInt, const char*, eOutOfRange);

Bool readInRange(const Engine::iXML& element, const wchar_t* key, Vector2& value, Float low, Float high,
                 const char* file) {
  Vector2 read;
  Float* const parts[] = {&read.x, &read.y};
  if (!readParts(element, key, read, parts, low, high, file)) return false;
  value = read;
  return true;
}

Bool readInRange(const Engine::iXML& element, const wchar_t* key, Rect& value, Float low, Float high,
                 const char* file) {
  // Starting from value changes nothing, because readParts sets every part to NaN before reading.
  Rect read = value;
  Float* const parts[] = {&read.left, &read.top, &read.right, &read.bottom};
  if (!readParts(element, key, read, parts, low, high, file)) return false;
  value = read;
  return true;
}

Bool readInRange(const Engine::iXML& element, const wchar_t* key, Point& value, Int low, Int high, const char* file) {
  Vector2 read;
  if (!readInRange(element, key, read, static_cast<Float>(low), static_cast<Float>(high), file)) return false;
  // Int's bounds as Floats round outward: Float(INT_MAX) is 2^31.
  value = Point(saturateToInt(read.x), saturateToInt(read.y));
  return true;
}

Bool checkInRange(Float& value, Float low, Float high, Float fallback, const char* file, const char* key,
                  eOutOfRange policy) {
  if (value >= low && value <= high) return true;
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<Double>(value));
  warn(file, key, text, low, high);
  // Clamping picks the bound by side: with bounds [0, 100], 1e9 becomes 100 and -3 becomes 0.
  if (policy == eOutOfRange::kClamp && !std::isnan(value))
    value = value < low ? low : high;
  else
    value = fallback;
  return false;
}
