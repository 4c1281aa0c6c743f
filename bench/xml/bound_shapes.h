#pragma once
// Documents of the shapes that cost a reader the most: the worst that every
// bound of a document lets through, and shapes past one bound each, up to
// the 16 MiB a document may have.
#include <string>
#include <vector>

namespace Bench {

struct BoundShape {
  const char* name;
  std::string bytes;  // text, or the compact form when it starts with '>'
};

std::vector<BoundShape> makeBoundShapes();

}  // namespace Bench
