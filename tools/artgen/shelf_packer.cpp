#include "shelf_packer.h"

#include <algorithm>
#include <numeric>

namespace ArtGen {

std::vector<Placement> packShelves(const std::vector<PackItem>& items, int width, int height, int gutter,
                                   const std::string& sheet) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const PackItem &x = items[a], &y = items[b];
    if (x.h != y.h) return x.h > y.h;
    return x.name < y.name;
  });
  struct Shelf {
    int y, h, used;
  };
  std::vector<Shelf> shelves;
  int next_y = 0;
  std::vector<Placement> out(items.size());
  for (std::size_t index : order) {
    const PackItem& item = items[index];
    if (item.w > width) throw std::runtime_error(sheet + ": " + item.name + " is wider than the sheet");
    Shelf* shelf = nullptr;
    for (Shelf& s : shelves)
      if (s.h >= item.h && s.used + item.w <= width) {
        shelf = &s;
        break;
      }
    if (!shelf) {
      if (next_y + item.h > height) throw std::runtime_error(sheet + ": the sprites overflow the sheet at " + item.name);
      shelves.push_back({next_y, item.h, 0});
      next_y += item.h + gutter;
      shelf = &shelves.back();
    }
    out[index] = {shelf->used, shelf->y};
    shelf->used += item.w + gutter;
  }
  return out;
}

}  // namespace ArtGen
