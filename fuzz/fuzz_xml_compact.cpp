// The compact XML form from untrusted bytes: counts and strings are checked
// against the data, so nothing is read past its end, in memory and read from
// a file in pieces alike; under bounds lowered from the input, a document
// holds no more than they allow and nothing past one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "memory_files.h"
#include "xml/xml.h"
#include "xml_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader is only ever given data that starts with '>'.
  std::vector<std::uint8_t> bytes(size + 1);
  bytes[0] = '>';
  for (std::size_t i = 0; i < size; ++i) bytes[i + 1] = data[i];
  Engine::cXML root;
  String error;
  const std::size_t used = root.readCompact(bytes.data(), bytes.size(), true, error);
  if (used > bytes.size()) __builtin_trap();
  if (used == 0 && error.empty()) __builtin_trap();
  FuzzSupport::checkXMLBounds(root, used != 0, error, Engine::XMLReadLimits(), bytes.size());
  FuzzSupport::cMemoryFile file(std::string(bytes.begin(), bytes.end()));
  const Engine::XMLReadLimits limits = FuzzSupport::lowXMLLimits(bytes.data(), bytes.size());
  Engine::cXML pieces;
  String piece_error;
  const bool read = pieces.parse(&file, piece_error, limits);
  FuzzSupport::checkXMLBounds(pieces, read, piece_error, limits, bytes.size());
  // The pieces change nothing but a refusal past a bound.
  if (FuzzSupport::pastABound(piece_error)) return 0;
  if (read != (used != 0) || piece_error != error) __builtin_trap();
  if (pieces.getChildrenCount() != root.getChildrenCount()) __builtin_trap();
  return 0;
}
