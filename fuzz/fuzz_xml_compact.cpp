// The compact XML form from untrusted bytes: counts and strings are checked
// against the data, so nothing is read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/xml.h"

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
  return 0;
}
