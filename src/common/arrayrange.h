#pragma once
// A cArray read from one attribute and held within its sound range. Each
// value is read whole as a number, as the single readers read theirs
// (system/datavalue.h). A number beyond [low, high] takes the nearer bound,
// or, where a fallback list is given, the fallback's value at its level; a
// list given empty or holding a value that is no number is not taken, and
// every value keeps the caller's (or takes the fallback's). Either is logged
// with the file, the key and the text. Values the text does not give keep
// the caller's, unless every level must be given (eLevels::kEvery): then a
// level a short list or a missing attribute leaves out takes the fallback's,
// logged once for the attribute. The lines name the attribute's owner too
// where one is given (datavalue.h).
#include <optional>

#include "common/array.h"
#include "system/datavalue.h"
#include "xml/xml.h"

// Whether a list may leave levels out (they keep the caller's values) or
// must give every one, where the caller's default is no sound value (a free
// tower, a gun that never fires).
enum class eLevels { kMayLeaveOut, kEvery };

namespace ArrayRange {

template <typename T, std::size_t N>
Bool read(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high, const char* file,
          const std::optional<cArray<T, N>>& fallback, eLevels levels, const char* owner) {
  const Bool every = levels == eLevels::kEvery && fallback;
  const WString text = element.getAttribute(key);
  if (isAbsent(element, key, text)) {
    if (!every) return true;
    reportMissingLevels(file, key, text, 0, N, owner);
    values = *fallback;
    return false;
  }
  cArray<Double, N> read;
  Bool unread = false;
  const std::size_t count = read.parse(text, &unread);
  Bool sound = count > 0 && !unread;
  for (std::size_t i = 0; i < count; ++i) sound = sound && isWithin(read[i], low, high);
  if (!sound) reportOutOfRange(file, key, text, static_cast<Double>(low), static_cast<Double>(high), owner);
  if (count == 0 || unread) {
    if (fallback) values = *fallback;
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (isWithin(read[i], low, high))
      values[i] = static_cast<T>(read[i]);
    else if (fallback)
      values[i] = (*fallback)[i];
    else
      values[i] = read[i] < static_cast<Double>(low) ? low : high;
  }
  if (!every || count == N) return sound;
  // A list both short and out of range has had its line.
  if (sound) reportMissingLevels(file, key, text, count, N, owner);
  for (std::size_t i = count; i < N; ++i) values[i] = (*fallback)[i];
  return false;
}

}  // namespace ArrayRange

// True when the attribute is absent or every value it gives lies within the
// range.
template <typename T, std::size_t N>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high,
                 const char* file) {
  return ArrayRange::read<T, N>(element, key, values, low, high, file, std::nullopt, eLevels::kMayLeaveOut, nullptr);
}

// The same where a bound is no sound value (a free tower, a gun that never
// fires): a damaged value takes the fallback's at its level instead, and a
// list that is not taken becomes the fallback whole. The fallback may be the
// values themselves. With eLevels::kEvery, false also when a level is left
// out.
template <typename T, std::size_t N>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high, const char* file,
                 const cArray<T, N>& fallback, eLevels levels = eLevels::kMayLeaveOut, const char* owner = nullptr) {
  return ArrayRange::read(element, key, values, low, high, file, std::optional<cArray<T, N>>(fallback), levels, owner);
}
