#pragma once
// Packing of sprites into a sheet, in a fixed order so the same recipes
// always give the same sheet: by height (tallest first), then name, each at
// the lowest, then leftmost, place on the skyline of what is already placed.
// A strip is one item as wide as all its cells, so its cells always lie in
// one row (the game steps through them to the right and would wrap to x 0
// of the next row at the sheet's edge).
#include <stdexcept>
#include <string>
#include <vector>

namespace ArtGen {

struct PackItem {
  std::string name;
  int w = 0, h = 0;
};

struct Placement {
  int x = 0, y = 0;
};

// One placement per item, in the items' order, with `gutter` free pixels
// right of and below each. Throws std::runtime_error naming the sheet when
// the items do not fit.
std::vector<Placement> packShelves(const std::vector<PackItem>& items, int width, int height, int gutter,
                                   const std::string& sheet);

}  // namespace ArtGen
