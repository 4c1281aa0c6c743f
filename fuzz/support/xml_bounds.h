#pragma once
// A document's bounds lowered from the untrusted bytes, so inputs of a few
// kilobytes reach every one, and what a document read under them holds:
// within them, no more than they allow; past one, nothing.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "xml/xml.h"

namespace FuzzSupport {

// Bounds taken from the input's last bytes; a file read in pieces of 1 to
// 61 bytes.
inline Engine::XMLReadLimits lowXMLLimits(const std::uint8_t* data, std::size_t size) {
  const auto byte = [&](std::size_t back) -> unsigned { return back < size ? data[size - 1 - back] : 0u; };
  Engine::XMLReadLimits limits;
  limits.bytes = byte(1) < 16 ? size - byte(1) % 2 : limits.bytes;
  limits.elements = 1 + byte(2) % 64;
  limits.attributes = 1 + byte(3) % 64;
  limits.names = 1 + byte(4) % 32;
  limits.units = 1 + byte(5) * 8;
  limits.parser_bytes = (std::size_t{8} + byte(6) % 64) << 10;
  limits.whole = 0;
  limits.piece = 1 + byte(0) % 61;
  return limits;
}

// Whether the error is the refusal of a document past a bound.
inline bool pastABound(const String& error) {
  for (const char* refusal : {"more than ", "compact XML: more than ", "document larger than "})
    if (error.rfind(refusal, 0) == 0) return true;
  return false;
}

struct XMLCounts {
  std::size_t elements = 0, attributes = 0, units = 0;
  std::set<String> tags;
  std::set<WString> names;
};

inline void countXML(const Engine::iXML& element, XMLCounts& counts) {
  counts.units += element.getWString().size();
  auto attribute = element.attributesBegin();
  for (UInt i = 0; i < element.getAttributeCount(); ++i, ++attribute) {
    ++counts.attributes;
    counts.units += attribute->second.size();
    counts.names.insert(attribute->first);
  }
  auto child = element.childrenBegin();
  for (UInt i = 0; i < element.getChildCount(); ++i, ++child) {
    ++counts.elements;
    counts.tags.insert(child->first);
    countXML(*child->second, counts);
  }
}

// Traps unless the document read (`read`, `error`) under `limits` holds
// what they allow: nothing when it went past one.
inline void checkXMLBounds(const Engine::cXML& document, bool read, const String& error,
                           const Engine::XMLReadLimits& limits, std::size_t file_bytes, bool expands = false) {
  // What the document is charged before it is parsed covers what it holds,
  // unless its entities expand it past its file; such a one is charged its
  // tree after it is parsed.
  if (!expands && document.heldBytes() > Engine::cXML::mostHeldFor(file_bytes, limits)) __builtin_trap();
  XMLCounts counts;
  countXML(document, counts);
  if (!read && pastABound(error)) {
    if (counts.elements || counts.attributes || counts.units) __builtin_trap();
    return;
  }
  std::size_t name_units = 0;
  for (const String& tag : counts.tags) name_units += tag.size();
  for (const WString& name : counts.names) name_units += name.size();
  if (counts.elements > limits.elements || counts.attributes > limits.attributes ||
      counts.tags.size() + counts.names.size() > limits.names || counts.units + name_units > limits.units)
    __builtin_trap();
}

}  // namespace FuzzSupport
