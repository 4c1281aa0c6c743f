#include "property_text.h"

#include <utility>

#include "log/log.h"
#include "math/color.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "math/vector2.h"
#include "profile_list.h"
#include "settings/value_text.h"
#include "xml/xml.h"

namespace Engine {
namespace {

const char* const kPropertiesTail = "</props>";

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
using Kind = std::integral_constant<ePropertyType, K>;

// Visits the thirteen types in the order of ePropertyType.
template <class Visit, int... I>
void forEachType(Visit& visit, std::integer_sequence<int, I...>) {
  (visit(Kind<static_cast<ePropertyType>(I)>{}), ...);
}
template <class Visit>
void forEachType(Visit visit) {
  forEachType(visit, std::make_integer_sequence<int, kPropertyTypeCount>{});
}

// Visits the type of that name; false when none has it.
template <class Visit>
Bool withType(const String& type, Visit visit) {
  Bool found = false;
  forEachType([&](auto kind) {
    if (found || type != propertyTypeName(decltype(kind)::value)) return;
    found = true;
    visit(kind);
  });
  return found;
}

// A value as a file's text gives it: read over the zero of its type, so an
// empty or unreadable text gives that zero.
template <ePropertyType K>
typename PropertyValue<K>::Type readValue(const String& text) {
  using T = typename PropertyValue<K>::Type;
  if constexpr (std::is_same_v<T, String>) {
    return text;
  } else if constexpr (std::is_same_v<T, WString>) {
    return utf8ToWide(text);
  } else {
    T value{};
    // Decimal only: the shared unsigned reader would also take "0x".
    if constexpr (K == ePropertyType::UInt)
      readStreamValue(utf8ToWide(text), value);
    else
      fromString(value, utf8ToWide(text));
    return value;
  }
}

void appendLine(String& out, const String& name, const String& value, const char* type) {
  out += "<p n=\"";
  out += xmlEscapeAttribute(name);
  out += "\" v=\"";
  out += value;
  out += "\" t=\"";
  out += type;
  out += "\" />\n";
}

String propertiesHead(const String& user) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"" + ProfileList::storedName(user) + "\">\n";
}

// A number read only in part ("5abc", "1e40" for an Int, "0x10") keeps
// what the reader made of it, logged.
template <ePropertyType K>
void logPartRead(const String& name, const String& text) {
  if (text.empty() || wholeNumber<typename PropertyValue<K>::Type>(text)) return;
  logMessage("(WW) Profile value '%s' = '%s' is no %s; it is read as %s.", name.c_str(), text.c_str(),
             propertyTypeName(K), valueText(properties<K>()[name]).c_str());
}

}  // namespace

String propertiesText(const String& user) {
  String text = propertiesHead(user);
  forEachType([&text](auto kind) {
    constexpr ePropertyType K = decltype(kind)::value;
    for (const auto& [name, value] : properties<K>()) appendLine(text, name, valueText(value), propertyTypeName(K));
  });
  return text + kPropertiesTail;
}

std::size_t writtenPropertiesSize(const iXML& doc) {
  String user;
  utf16ToUtf8String(doc.getAttribute(WString(L"Name")), user);
  std::size_t size = propertiesHead(user).size() + String(kPropertiesTail).size();
  const UInt count = doc.getChildrenCount();
  String line;
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!doc.getChildAt(i, child, nullptr)) break;
    // As the store reads them.
    const String name = wideToUtf8(child->getAttribute(WString(L"n")));
    const String text = wideToUtf8(child->getAttribute(WString(L"v")));
    withType(wideToUtf8(child->getAttribute(WString(L"t"))), [&](auto kind) {
      constexpr ePropertyType K = decltype(kind)::value;
      line.clear();
      appendLine(line, name, valueText(readValue<K>(text)), propertyTypeName(K));
      size += line.size();
    });
  }
  return size;
}

Bool storePropertyText(const String& type, const String& name, const String& text) {
  return withType(type, [&](auto kind) {
    constexpr ePropertyType K = decltype(kind)::value;
    properties<K>()[name] = readValue<K>(text);
    logPartRead<K>(name, text);
  });
}

}  // namespace Engine
