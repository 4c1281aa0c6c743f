// XML text from untrusted bytes: any input must give a tree or an error text.
#include <cstddef>
#include <cstdint>

#include "xml/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Engine::cXML document(data, static_cast<UInt>(size));
  Engine::XMLList all;
  document.findDescendants("a", all);
  for (Engine::iXML* element : all) element->getString();
  return 0;
}
