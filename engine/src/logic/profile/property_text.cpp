#include "property_text.h"

#include <cstring>

#include "log/log.h"
#include "math/color.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "math/vector2.h"
#include "settings/value_text.h"

namespace Engine {
namespace {

// Number texts are ASCII: one unit, one byte.
String narrow(const WString& text) { return String(text.begin(), text.end()); }

String valueText(Float value) { return narrow(formatFloat(value)); }
String valueText(Double value) { return narrow(formatFloat(value)); }
String valueText(Int value) { return narrow(formatInt(value)); }
String valueText(UInt value) { return narrow(formatUInt(value)); }
String valueText(LongLong value) { return narrow(formatInt(value)); }
String valueText(UInt16 value) { return narrow(formatUInt(value)); }
String valueText(Bool value) { return value ? "1" : "0"; }
String valueText(const DXColor& value) { return narrow(formatColor(value)); }
String valueText(const Vector2& value) { return narrow(formatVector2(value)); }
String valueText(const String& value) { return xmlEscapeAttribute(value); }
// Checked as UTF-16 first: a lone surrogate is one character, so the cut
// to 255 bytes falls at the same place when the file is saved again.
String valueText(const WString& value) { return xmlEscapeAttribute(wideToUtf8(xmlCharacters(value))); }

template <ePropertyType K>
void appendMap(String& out) {
  const char* type = propertyTypeName(K);
  for (const auto& [name, value] : properties<K>()) {
    out += "<p n=\"";
    out += xmlEscapeAttribute(name);
    out += "\" v=\"";
    out += valueText(value);
    out += "\" t=\"";
    out += type;
    out += "\" />\n";
  }
}

// A number read only in part ("5abc", "1e40" for an Int, "0x10") keeps
// what the reader made of it, logged.
template <ePropertyType K>
void logPartRead(const String& name, const String& text) {
  if (text.empty() || wholeNumber<typename PropertyValue<K>::Type>(text)) return;
  logMessage("(WW) Profile value '%s' = '%s' is no %s; it is read as %s.", name.c_str(), text.c_str(),
             propertyTypeName(K), valueText(properties<K>()[name]).c_str());
}

// Reads a value over the zero of its type, so an empty or unreadable text
// stores that zero.
template <ePropertyType K>
void storeRead(const String& name, const String& text) {
  typename PropertyValue<K>::Type value{};
  fromString(value, utf8ToWide(text));
  properties<K>()[name] = value;
  logPartRead<K>(name, text);
}

}  // namespace

void appendPropertyLines(String& out) {
  appendMap<ePropertyType::Float>(out);
  appendMap<ePropertyType::Double>(out);
  appendMap<ePropertyType::Int>(out);
  appendMap<ePropertyType::UInt>(out);
  appendMap<ePropertyType::Long>(out);
  appendMap<ePropertyType::ULong>(out);
  appendMap<ePropertyType::LongLong>(out);
  appendMap<ePropertyType::DXColor>(out);
  appendMap<ePropertyType::Bool>(out);
  appendMap<ePropertyType::UInt16>(out);
  appendMap<ePropertyType::Vector2>(out);
  appendMap<ePropertyType::String>(out);
  appendMap<ePropertyType::WString>(out);
}

Bool storePropertyText(const String& type, const String& name, const String& text) {
  if (type == "Float") {
    storeRead<ePropertyType::Float>(name, text);
  } else if (type == "Double") {
    storeRead<ePropertyType::Double>(name, text);
  } else if (type == "Int") {
    storeRead<ePropertyType::Int>(name, text);
  } else if (type == "UInt") {
    // Decimal only: the shared unsigned reader would also take "0x".
    UInt value = 0;
    readStreamValue(utf8ToWide(text), value);
    properties<ePropertyType::UInt>()[name] = value;
    logPartRead<ePropertyType::UInt>(name, text);
  } else if (type == "Long") {
    storeRead<ePropertyType::Long>(name, text);
  } else if (type == "ULong") {
    storeRead<ePropertyType::ULong>(name, text);
  } else if (type == "LongLong") {
    storeRead<ePropertyType::LongLong>(name, text);
  } else if (type == "DXColor") {
    storeRead<ePropertyType::DXColor>(name, text);
  } else if (type == "Bool") {
    storeRead<ePropertyType::Bool>(name, text);
  } else if (type == "UInt16") {
    storeRead<ePropertyType::UInt16>(name, text);
  } else if (type == "Vector2") {
    storeRead<ePropertyType::Vector2>(name, text);
  } else if (type == "String") {
    properties<ePropertyType::String>()[name] = text;
  } else if (type == "WString") {
    properties<ePropertyType::WString>()[name] = utf8ToWide(text);
  } else {
    return false;
  }
  return true;
}

}  // namespace Engine
