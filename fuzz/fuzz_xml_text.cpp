// XML text from untrusted bytes: any input must give a tree or an error text,
// in memory and read from a file in pieces alike; under bounds lowered from
// the input, a document holds no more than they allow and nothing past one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cstring.h"
#include "log/log.h"
#include "memory_files.h"
#include "xml/xml.h"
#include "xml_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Engine::cXML document(data, static_cast<UInt>(size));
  // An entity declaration, in one or two bytes a character.
  std::string letters(reinterpret_cast<const char*>(data), size);
  letters.erase(std::remove(letters.begin(), letters.end(), '\0'), letters.end());
  const bool expands = letters.find("ENTITY") != std::string::npos;
  const bool whole = lastErrorText().empty();
  Engine::XMLList all;
  document.findDescendants("a", all);
  for (Engine::iXML* element : all) element->getString();
  FuzzSupport::checkXMLBounds(document, whole, lastErrorText(), Engine::XMLReadLimits(), size, expands);
  // The same bytes as a file read in small pieces, under small bounds.
  if (size == 0 || data[0] == '>') return 0;
  FuzzSupport::cMemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
  const Engine::XMLReadLimits limits = FuzzSupport::lowXMLLimits(data, size);
  Engine::cXML pieces;
  String error;
  const bool read = pieces.parse(&file, error, limits);
  FuzzSupport::checkXMLBounds(pieces, read, error, limits, size, expands);
  // The pieces change nothing but a refusal past a bound.
  if (read != whole && !FuzzSupport::pastABound(error)) __builtin_trap();
  if (read && pieces.getChildrenCount() != document.getChildrenCount()) __builtin_trap();
  return 0;
}
