/*
 * Loads one sprite and cuts its rect into a 3 by 3 grid around the centre tile, one sprite per
 * part. It then takes the repeat counts from tiles_count, or from extents where a side is given.
 * Drawing starts at origin plus position: it places the four corners, repeats the top and bottom
 * edges once per column and the side edges once per row, and fills every cell with the centre.
 */
#include "system/gui/guitiledimage.h"

#include <algorithm>

#include "math/convert.h"
#include "math/mathutil.h"
#include "xml/xml.h"

namespace {

// Saturated to Int, then held to 0..kMaxTiles, so a negative count becomes 0 and a huge one
// becomes 1024.
Int tileCount(Float count) { return std::clamp(saturateToInt(count), 0, guiTiledImage::kMaxTiles); }

}  // namespace

guiTiledImage::guiTiledImage(Int id, Engine::iXML* element) : guiObject(id) {
  auto source = std::make_unique<gfxSprite>(element);
  // Anchor and hotspot are set before cloning, so drawAt puts each part's top-left at the given
  // point.
  source->setAnchor(kAnchorTopLeft);
  source->setHotspot(Point(0, 0));
  const Rect whole = source->getRect();
  Point tile;
  if (element) fromString(tile, element->getAttribute(L"tile_size"));
  const Float tw = static_cast<Float>(tile.x), th = static_cast<Float>(tile.y);
  // Margins around the tile: with a rect right of 100 and a tile 40 wide, a is 30, so the columns
  // start at left, left+30 and left+70 with widths 30, 40 and 30.
  const Float a = (whole.right - tw) / 2.0f, b = (whole.bottom - th) / 2.0f;
  const Float xs[3] = {whole.left, whole.left + a, whole.left + a + tw};
  const Float widths[3] = {a, tw, a};
  const Float ys[3] = {whole.top, whole.top + b, whole.top + b + th};
  const Float heights[3] = {b, th, b};
  // Parts 1 to 8 are cloned before the source itself moves into part 0.
  for (Int i = 1; i < 9; ++i) m_parts[static_cast<std::size_t>(i)] = source->clone();
  m_parts[0] = std::move(source);
  for (Int row = 0; row < 3; ++row)
    for (Int column = 0; column < 3; ++column)
      m_parts[static_cast<std::size_t>(column + 3 * row)]->setRect(
          Rect(xs[column], ys[row], widths[column], heights[row]));
  if (!element) return;
  fromString(m_tiles_position, element->getAttribute(L"position"));
  Point counts;
  fromString(counts, element->getAttribute(L"tiles_count"));
  m_columns = tileCount(static_cast<Float>(counts.x));
  m_rows = tileCount(static_cast<Float>(counts.y));
  Vector2 extents;
  fromString(extents, element->getAttribute(L"extents"));
  // A tile of no size cannot be counted into an extent.
  const Int tile_w = part(1).getWidth(), tile_h = part(3).getHeight();
  if (extents.x != 0.0f && tile_w > 0)
    m_columns = tileCount((extents.x - 2.0f * static_cast<Float>(part(0).getWidth())) / static_cast<Float>(tile_w));
  if (extents.y != 0.0f && tile_h > 0)
    m_rows = tileCount((extents.y - 2.0f * static_cast<Float>(part(0).getHeight())) / static_cast<Float>(tile_h));
}

void guiTiledImage::draw() {
  const Float x = m_origin.x + m_tiles_position.x, y = m_origin.y + m_tiles_position.y;
  auto width = [this](Int i) { return static_cast<Float>(part(i).getWidth()); };
  auto height = [this](Int i) { return static_cast<Float>(part(i).getHeight()); };
  auto at = [this](Int i) -> gfxSprite& { return *m_parts[static_cast<std::size_t>(i)]; };
  // The bottom row sits below the top corner plus one edge height per row.
  const Float bottom = y + static_cast<Float>(m_rows) * height(3) + height(0);
  at(0).drawAt(x, y);
  at(6).drawAt(x, bottom);
  Float u = x + width(0);
  for (Int c = 0; c < m_columns; ++c, u += width(1)) {
    at(1).drawAt(u, y);
    at(7).drawAt(u, bottom);
  }
  at(2).drawAt(u, y);
  at(8).drawAt(u, bottom);
  // The right edge x is past the left corner plus one tile width per column, the same place the
  // right corners reached.
  const Float right = x + static_cast<Float>(m_columns) * width(1) + width(0);
  Float v = y + height(0);
  for (Int r = 0; r < m_rows; ++r, v += height(3)) {
    at(3).drawAt(x, v);
    at(5).drawAt(right, v);
  }
  for (Int k = 0; k < m_rows; ++k)
    for (Int l = 0; l < m_columns; ++l)
      at(4).drawAt(x + width(0) + static_cast<Float>(l) * width(4), y + height(0) + static_cast<Float>(k) * height(4));
}
