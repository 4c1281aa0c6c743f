#pragma once
// A nine-part frame cut from one sprite: four corners, four edges and a
// centre. The edges and the centre repeat a whole number of times, so the
// frame's outer size is twice the corner plus count times the tile in each
// direction (dialog panels).
//
// Attributes: the sprite keys (its rect is the area cut), tile_size (the
// centre part's size), position, tiles_count (columns rows), extents (the
// wanted outer size; a non-zero side replaces that count).
#include <array>
#include <memory>

#include "system/gfxsprite.h"
#include "system/gui/guiobject.h"

class guiTiledImage : public guiObject {
 public:
  // Counts beyond this are data errors; they are cut to it.
  static constexpr Int kMaxTiles = 1024;

  guiTiledImage(Int id, Engine::iXML* element);

  void draw() override;
  void setPosition(const Vector2& position) override { m_tiles_position = position; }

  Int getColumns() const { return m_columns; }
  Int getRows() const { return m_rows; }
  // Parts 0..8: left to right, then top to bottom.
  const gfxSprite& part(Int index) const { return *m_parts[static_cast<std::size_t>(index)]; }

 private:
  Vector2 m_tiles_position;
  std::array<std::unique_ptr<gfxSprite>, 9> m_parts;
  Int m_columns = 0;
  Int m_rows = 0;
};
