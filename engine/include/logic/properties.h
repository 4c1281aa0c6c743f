#pragma once
// The player's persistent values: thirteen process-wide maps, one per value
// type, from a name (compared byte by byte) to a value. They live from
// program start to exit, whichever profile object is current; the profile
// store loads and saves them.
//
// Int and Long (and UInt and ULong) are the same C++ types here, yet they are
// separate maps with separate type names in the files, so a map is chosen by
// its ePropertyType tag rather than by the value's C++ type.
#include <map>

#include "core/types.h"

class DXColor;
class Vector2;

namespace Engine {

// In the order in which the maps are written to a property file.
enum class ePropertyType {
  Float,
  Double,
  Int,
  UInt,
  Long,
  ULong,
  LongLong,
  DXColor,
  Bool,
  UInt16,
  Vector2,
  String,
  WString,
};

constexpr int kPropertyTypeCount = 13;

template <ePropertyType K> struct PropertyValue;
template <> struct PropertyValue<ePropertyType::Float> { using Type = ::Float; };
template <> struct PropertyValue<ePropertyType::Double> { using Type = ::Double; };
template <> struct PropertyValue<ePropertyType::Int> { using Type = ::Int; };
template <> struct PropertyValue<ePropertyType::UInt> { using Type = ::UInt; };
template <> struct PropertyValue<ePropertyType::Long> { using Type = ::Long; };
template <> struct PropertyValue<ePropertyType::ULong> { using Type = ::ULong; };
template <> struct PropertyValue<ePropertyType::LongLong> { using Type = ::LongLong; };
template <> struct PropertyValue<ePropertyType::DXColor> { using Type = ::DXColor; };
template <> struct PropertyValue<ePropertyType::Bool> { using Type = ::Bool; };
template <> struct PropertyValue<ePropertyType::UInt16> { using Type = ::UInt16; };
template <> struct PropertyValue<ePropertyType::Vector2> { using Type = ::Vector2; };
template <> struct PropertyValue<ePropertyType::String> { using Type = ::String; };
template <> struct PropertyValue<ePropertyType::WString> { using Type = ::WString; };

template <ePropertyType K>
using PropertyMap = std::map<String, typename PropertyValue<K>::Type>;

// The process-wide map of type K (defined for the thirteen types only).
template <ePropertyType K>
PropertyMap<K>& properties();

// The type name stored beside every value ("Float", "Double", ... "WString").
const char* propertyTypeName(ePropertyType type);

// map[name] = value, inserting the entry when it is missing.
template <ePropertyType K>
void setProperty(const String& name, const typename PropertyValue<K>::Type& value) {
  properties<K>()[name] = value;
}

// The value of `name` into `out`; false (and `out` unchanged) when absent.
template <ePropertyType K>
Bool findProperty(const String& name, typename PropertyValue<K>::Type& out) {
  const auto& map = properties<K>();
  const auto found = map.find(name);
  if (found == map.end()) return false;
  out = found->second;
  return true;
}

// The String form of setProperty.
void setProfileString(const String& name, const String& value);

// Empties all thirteen maps.
void clearAllProperties();

}  // namespace Engine
