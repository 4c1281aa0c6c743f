#include "clear_bands.h"

#include <algorithm>

namespace ArtGen {

namespace {

// At most this many bands a frame: each costs the game two quads.
constexpr int kMaxBands = 24;

bool transparent(const std::vector<std::uint8_t>& rgba, int w, int x, int y) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
  return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
}

// A pixel a filtered draw may skip: it and its eight neighbours are
// transparent; the frame's edge counts as visible.
std::vector<bool> skippable(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<bool> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool clear = true;
      for (int dy = -1; dy <= 1 && clear; ++dy)
        for (int dx = -1; dx <= 1 && clear; ++dx) clear = transparent(rgba, w, x + dx, y + dy);
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = clear;
    }
  return out;
}

}  // namespace

bool isOpaque(const std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return !rgba.empty();
}

std::vector<DataKit::ClearBand> findClearBands(const std::vector<std::uint8_t>& rgba, int w, int h, int frame) {
  if (w < 3 || h < 3 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return {};
  const std::vector<bool> skip = skippable(rgba, w, h);
  const auto at = [&](int x, int y) {
    return skip[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  };
  const int cx = w / 2, cy = h / 2;
  if (!at(cx, cy)) return {};
  int top = cy, bottom = cy + 1;
  while (top > 0 && at(cx, top - 1)) --top;
  while (bottom < h && at(cx, bottom)) ++bottom;
  // Each row's clear run through the centre column, narrowed to the
  // narrowest row of its band.
  const int rows_per_band = std::max(1, (bottom - top + kMaxBands - 1) / kMaxBands);
  std::vector<DataKit::ClearBand> bands;
  for (int y0 = top; y0 < bottom; y0 += rows_per_band) {
    const int y1 = std::min(bottom, y0 + rows_per_band);
    int left = 0, right = w;
    for (int y = y0; y < y1; ++y) {
      int l = cx, r = cx + 1;
      while (l > 0 && at(l - 1, y)) --l;
      while (r < w && at(r, y)) ++r;
      left = std::max(left, l);
      right = std::min(right, r);
    }
    DataKit::ClearBand band{frame, left, y0, right - left, y1 - y0};
    if (!bands.empty() && bands.back().x == band.x && bands.back().w == band.w)
      bands.back().h += band.h;
    else
      bands.push_back(band);
  }
  long long area = 0;
  for (const DataKit::ClearBand& band : bands) area += static_cast<long long>(band.w) * band.h;
  // Less than a quarter of the frame is not worth the extra quads.
  if (area * 4 < static_cast<long long>(w) * h) return {};
  return bands;
}

}  // namespace ArtGen
