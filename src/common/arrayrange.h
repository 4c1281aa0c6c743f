#pragma once
// A cArray read from one attribute and held within its sound range. Each
// value is read whole as a number, as the single readers read theirs
// (system/datavalue.h): a number beyond [low, high] takes the nearer bound;
// a list given empty or holding a value that is no number is not taken, and
// every value keeps the caller's. Either is logged with the file, the key and
// the text. Values the text does not give keep the caller's.
#include "common/array.h"
#include "system/datavalue.h"
#include "xml/xml.h"

// True when the attribute is absent or every value it gives lies within the
// range.
template <typename T, std::size_t N>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high,
                 const char* file) {
  const WString text = element.getAttribute(key);
  if (isAbsent(element, key, text)) return true;
  cArray<Double, N> read;
  Bool unread = false;
  const std::size_t count = read.parse(text, &unread);
  Bool sound = count > 0 && !unread;
  for (std::size_t i = 0; i < count; ++i) sound = sound && isWithin(read[i], low, high);
  if (!sound) reportOutOfRange(file, key, text, static_cast<Double>(low), static_cast<Double>(high));
  if (count == 0 || unread) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (isWithin(read[i], low, high))
      values[i] = static_cast<T>(read[i]);
    else
      values[i] = read[i] < static_cast<Double>(low) ? low : high;
  }
  return sound;
}
