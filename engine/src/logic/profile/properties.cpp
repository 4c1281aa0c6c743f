/*
 * Keeps one process-wide map of named values for each of the thirteen property types, names each
 * type as text, and empties every map at once. properties<K>() returns a function-local static, so
 * each map is built on its first call and shared by every caller until clearAllProperties empties
 * it.
 */
#include "logic/properties.h"

#include "math/color.h"
#include "math/vector2.h"

namespace Engine {

template <ePropertyType K>
PropertyMap<K>& properties() {
  static PropertyMap<K> map;
  return map;
}

// Other files reach each map through these instantiations; a type added to ePropertyType needs its
// line here, a name in kNames and a clear below.
template PropertyMap<ePropertyType::Float>& properties<ePropertyType::Float>();
template PropertyMap<ePropertyType::Double>& properties<ePropertyType::Double>();
template PropertyMap<ePropertyType::Int>& properties<ePropertyType::Int>();
template PropertyMap<ePropertyType::UInt>& properties<ePropertyType::UInt>();
template PropertyMap<ePropertyType::Long>& properties<ePropertyType::Long>();
template PropertyMap<ePropertyType::ULong>& properties<ePropertyType::ULong>();
template PropertyMap<ePropertyType::LongLong>& properties<ePropertyType::LongLong>();
template PropertyMap<ePropertyType::DXColor>& properties<ePropertyType::DXColor>();
template PropertyMap<ePropertyType::Bool>& properties<ePropertyType::Bool>();
template PropertyMap<ePropertyType::UInt16>& properties<ePropertyType::UInt16>();
template PropertyMap<ePropertyType::Vector2>& properties<ePropertyType::Vector2>();
template PropertyMap<ePropertyType::String>& properties<ePropertyType::String>();
template PropertyMap<ePropertyType::WString>& properties<ePropertyType::WString>();

const char* propertyTypeName(ePropertyType type) {
  // Indexed by the type's integer value, so the names must stay in ePropertyType order;
  // property_text matches a file's type attribute against these strings.
  static const char* const kNames[kPropertyTypeCount] = {
      "Float", "Double", "Int",  "UInt",   "Long",    "ULong",  "LongLong",
      "DXColor", "Bool", "UInt16", "Vector2", "String", "WString"};
  return kNames[static_cast<int>(type)];
}

void setProfileString(const String& name, const String& value) {
  setProperty<ePropertyType::String>(name, value);
}

void clearAllProperties() {
  properties<ePropertyType::Float>().clear();
  properties<ePropertyType::Double>().clear();
  properties<ePropertyType::Int>().clear();
  properties<ePropertyType::UInt>().clear();
  properties<ePropertyType::Long>().clear();
  properties<ePropertyType::ULong>().clear();
  properties<ePropertyType::LongLong>().clear();
  properties<ePropertyType::DXColor>().clear();
  properties<ePropertyType::Bool>().clear();
  properties<ePropertyType::UInt16>().clear();
  properties<ePropertyType::Vector2>().clear();
  properties<ePropertyType::String>().clear();
  properties<ePropertyType::WString>().clear();
}

}  // namespace Engine
