#pragma once
// The text forms of the typed values in a property file.
#include <charconv>
#include <cstddef>
#include <type_traits>

#include "core/types.h"
#include "logic/properties.h"

namespace Engine {

class iXML;

// The whole text of a player's property file as a save writes it: her name
// in the root, then a line for every entry of the thirteen maps, in the
// order of ePropertyType and by name within a map, as
// `<p n="name" v="value" t="type" />`.
String propertiesText(const String& user);

// The bytes propertiesText would take for the player a property file names
// and the values it holds, each written again as a save writes it (a value
// given twice counted twice, an unknown type not at all). A file a save
// wrote takes no more than it did.
std::size_t writtenPropertiesSize(const iXML& doc);

// Whether the whole text is one number of the type, as a save writes it
// (ULong also in "0x" hexadecimal). Other types are not checked.
template <class T>
Bool wholeNumber(const String& text) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, Bool>) {
    const char* first = text.data();
    const char* last = first + text.size();
    int base = 10;
    if (std::is_same_v<T, ULong> && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      first += 2;
      base = 16;
    }
    T value{};
    std::from_chars_result read;
    if constexpr (std::is_integral_v<T>)
      read = std::from_chars(first, last, value, base);
    else
      read = std::from_chars(first, last, value);
    return read.ec == std::errc() && read.ptr == last;
  } else {
    return true;
  }
}

// Stores one value read from a file; false when the type name is unknown. A
// number read only in part keeps what the reader made of it, logged.
Bool storePropertyText(const String& type, const String& name, const String& text);

}  // namespace Engine
