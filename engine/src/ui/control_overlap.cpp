// Pixel overlap of two unrotated controls through their alpha masks.
#include <algorithm>
#include <cmath>

#include "ui/control.h"

namespace Engine {

namespace {

struct MaskedArea {
  const AlphaMask* mask;
  Float left;
  Float top;
  Vector2 size;

  // A cell outside the mask (a column shorter than the first one, or a
  // point just outside the area) counts as clear.
  Bool solidAt(Int x, Int y) const {
    const Float width = static_cast<Float>(mask->size());
    const Float height = static_cast<Float>(mask->front().size());
    const Float column = std::trunc((width - 1.0f) * (static_cast<Float>(x) - left) / size.x);
    const Float row = std::trunc((height - 1.0f) * (static_cast<Float>(y) - top) / size.y);
    if (column < 0.0f || row < 0.0f || column >= width) return false;
    const std::vector<Bool>& cells = (*mask)[static_cast<std::size_t>(column)];
    if (row >= static_cast<Float>(cells.size())) return false;
    return cells[static_cast<std::size_t>(row)];
  }
};

Bool usable(const AlphaMask* mask, const Vector2& size) {
  return !mask->empty() && !mask->front().empty() && size.x > 0.0f && size.y > 0.0f;
}

}  // namespace

Bool controlsOverlap(cControl* a, cControl* b, const AlphaMask* mask_a, const AlphaMask* mask_b) {
  if (!mask_a && !mask_b) return true;
  // Either mask alone says nothing about the other control's pixels.
  if (!mask_a || !mask_b) return false;
  const Vector2 pa = a->getPosition();
  const Vector2 pb = b->getPosition();
  const Vector2 sa = a->getSize();
  const Vector2 sb = b->getSize();
  if (!usable(mask_a, sa) || !usable(mask_b, sb)) return false;
  const Float overlap_x = (sa.x + sb.x) / 2 - std::fabs(pa.x - pb.x);
  const Float overlap_y = (sa.y + sb.y) / 2 - std::fabs(pa.y - pb.y);
  if (overlap_x < 0.0f || overlap_y < 0.0f) return false;
  const Float w = std::min({sa.x, sb.x, overlap_x});
  const Float h = std::min({sa.y, sb.y, overlap_y});
  const MaskedArea area_a{mask_a, pa.x - sa.x / 2, pa.y - sa.y / 2, sa};
  const MaskedArea area_b{mask_b, pb.x - sb.x / 2, pb.y - sb.y / 2, sb};
  const Float ox = std::max(area_a.left, area_b.left);
  const Float oy = std::max(area_a.top, area_b.top);
  for (Int x = static_cast<Int>(std::trunc(ox)); static_cast<Float>(x) < ox + w; ++x)
    for (Int y = static_cast<Int>(std::trunc(oy)); static_cast<Float>(y) < oy + h; ++y)
      if (area_a.solidAt(x, y) && area_b.solidAt(x, y)) return true;
  return false;
}

}  // namespace Engine
