#pragma once
// Shelf packing of sprites into a sheet, in a fixed order so the same
// recipes always give the same sheet: strips first, each starting a shelf of
// its own at x 0 (the game steps through a strip's cells along one row),
// then single sprites by height (tallest first) and name, first fit.
#include <stdexcept>
#include <string>
#include <vector>

namespace ArtGen {

struct PackItem {
  std::string name;
  int w = 0, h = 0;
  bool strip = false;  // starts a new shelf at x 0
};

struct Placement {
  int x = 0, y = 0;
};

// One placement per item, in the items' order. Throws std::runtime_error
// naming the sheet when the items do not fit.
std::vector<Placement> packShelves(const std::vector<PackItem>& items, int width, int height, int gutter,
                                   const std::string& sheet);

}  // namespace ArtGen
