#pragma once
// One document's storage: its elements, attributes and texts. Attribute
// names and tags are stored once and referred to by index; values and texts
// are ranges of one buffer of UTF-16 units; elements are kept in document
// order, and the children of an element are one run of `children` (element
// indexes in child order).
#include <vector>

#include "xml/xml_element.h"

namespace Engine {

struct XMLStore {
  struct Attribute {
    UInt name;    // index into `names`
    UInt value;   // first unit in `units`
    UInt length;  // units
  };

  // The file the document was read from; empty for text from memory.
  String file;
  std::vector<WString> names;
  std::vector<String> tags;
  std::vector<Attribute> attributes;
  std::vector<UInt16> units;
  std::vector<cXMLElement> elements;
  std::vector<UInt> children;

  WString text(UInt offset, UInt length) const {
    const auto first = units.begin() + offset;
    return WString(first, first + length);
  }
  Bool textEquals(UInt offset, UInt length, const WString& other) const {
    if (other.size() != length) return false;
    for (UInt i = 0; i < length; ++i)
      if (static_cast<wchar_t>(units[offset + i]) != other[i]) return false;
    return true;
  }
};

}  // namespace Engine
