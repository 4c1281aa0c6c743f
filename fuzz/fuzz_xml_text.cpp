// XML text from untrusted bytes: any input must give a tree or an error text,
// in memory and read from a file in pieces alike.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cstring.h"
#include "log/log.h"
#include "memory_files.h"
#include "xml/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Engine::cXML document(data, static_cast<UInt>(size));
  const bool whole = lastErrorText().empty();
  Engine::XMLList all;
  document.findDescendants("a", all);
  for (Engine::iXML* element : all) element->getString();
  // The same bytes as a file read in small pieces, holding little markup.
  if (size == 0 || data[0] == '>') return 0;
  FuzzSupport::cMemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
  Engine::XMLReadLimits limits;
  limits.whole = 0;
  limits.piece = 1 + data[size - 1] % 61;
  limits.held = 512;
  Engine::cXML pieces;
  String error;
  const bool read = pieces.parse(&file, error, limits);
  // The pieces change nothing but a refusal of markup held too long.
  if (read != whole && error.rfind("markup longer than", 0) != 0) __builtin_trap();
  if (read && pieces.getChildrenCount() != document.getChildrenCount()) __builtin_trap();
  return 0;
}
