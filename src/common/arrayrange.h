#pragma once
// A cArray read from one attribute and held within its sound range: each
// value read beyond [low, high] takes the nearer bound, and the attribute is
// logged with the file, the key and its text (system/datavalue.h). Values
// the text does not give keep the caller's.
#include "common/array.h"
#include "system/datavalue.h"
#include "xml/xml.h"

// True when every value read lies within the range.
template <typename T, std::size_t N>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high,
                 const char* file) {
  const WString text = element.getAttribute(key);
  const std::size_t read = values.parse(text);
  Bool sound = true;
  for (std::size_t i = 0; i < read; ++i) {
    if (values[i] >= low && values[i] <= high) continue;
    values[i] = values[i] < low ? low : high;
    sound = false;
  }
  if (!sound) reportOutOfRange(file, key, text, static_cast<Double>(low), static_cast<Double>(high));
  return sound;
}
