/*
 * Places rectangles on a sheet by the skyline method. The top edge of everything placed so far is
 * kept as segments sorted by x. Each item goes where that edge is lowest under its width, and the
 * edge there is then raised to the item's bottom plus the gutter. Items go tallest first, with
 * ties broken by name, so the result depends on the items and not on their order.
 */
#include "shelf_packer.h"

#include <algorithm>
#include <numeric>

namespace ArtGen {

namespace {

// The top edge of what is placed, as runs of equal height left to right.
struct Segment {
  int x, y, w;
};

// The lowest y at which a box of width w fits with its left edge at x.
int restingHeight(const std::vector<Segment>& skyline, int x, int w) {
  // Zero when no segment overlaps [x, x + w). For example, segments {0,0,50} and {50,20,50} with x
  // 40 and w 20 overlap both and give 20.
  int y = 0;
  for (const Segment& s : skyline)
    if (s.x < x + w && s.x + s.w > x) y = std::max(y, s.y);
  return y;
}

// Replaces [x, x + w) by one segment at `top`, keeps the cut-off ends of partly covered segments,
// then merges neighbours of equal height.
void raise(std::vector<Segment>& skyline, int x, int w, int top) {
  std::vector<Segment> out;
  for (const Segment& s : skyline) {
    if (s.x + s.w <= x || s.x >= x + w) {
      out.push_back(s);
      continue;
    }
    if (s.x < x) out.push_back({s.x, s.y, x - s.x});
    if (s.x + s.w > x + w) out.push_back({x + w, s.y, s.x + s.w - x - w});
  }
  out.push_back({x, top, w});
  std::sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
  skyline.clear();
  for (const Segment& s : out) {
    if (!skyline.empty() && skyline.back().y == s.y) skyline.back().w += s.w;
    else skyline.push_back(s);
  }
}

}  // namespace

std::vector<Placement> packShelves(const std::vector<PackItem>& items, int width, int height, int gutter,
                                   const std::string& sheet) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const PackItem &x = items[a], &y = items[b];
    if (x.h != y.h) return x.h > y.h;
    return x.name < y.name;
  });
  std::vector<Segment> skyline = {{0, 0, width}};
  std::vector<Placement> out(items.size());
  for (std::size_t index : order) {
    const PackItem& item = items[index];
    if (item.w > width) throw std::runtime_error(sheet + ": " + item.name + " is wider than the sheet");
    // The gutter is reserved right of the item but capped at the sheet width, so an item as wide
    // as the sheet still fits.
    const int w = std::min(width, item.w + gutter);
    int best_x = -1, best_y = height;
    for (const Segment& s : skyline) {
      if (s.x + item.w > width) continue;
      const int y = restingHeight(skyline, s.x, w);
      // Strict less-than keeps the first, leftmost, of equal heights.
      if (y < best_y) {
        best_y = y;
        best_x = s.x;
      }
    }
    if (best_x < 0 || best_y + item.h > height)
      throw std::runtime_error(sheet + ": the sprites overflow the sheet at " + item.name);
    // Indexed by the item's position, so results follow the input order.
    out[index] = {best_x, best_y};
    raise(skyline, best_x, w, best_y + item.h + gutter);
  }
  return out;
}

}  // namespace ArtGen
