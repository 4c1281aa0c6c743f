#pragma once
// A copy of a sprite's picture with other sprites blended into it once, as
// the renderer blends them over the sprite drawn upright at scale 1: a layer
// that never changes then costs nothing a frame. The sprite drawn with the
// copy (gfxSprite::useTexture) shows what it and the layer showed.
//
// The paints are noted and made with the copy, a band of rows at a time from
// the base's texture into the copy's: no block of the whole picture is made
// (a fresh page costs more here than painting it).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class cTexture;
}
namespace Platform::Gfx {
class cDeviceTexture;
}

class gfxSprite;

class gfxPaintedPicture {
 public:
  // Of the base's whole texture, which must live until the copy is made;
  // empty when it is not a readable ARGB texture or the base is not drawn
  // upright at its own position.
  explicit gfxPaintedPicture(const gfxSprite& base);
  ~gfxPaintedPicture();
  gfxPaintedPicture(const gfxPaintedPicture&) = delete;
  gfxPaintedPicture& operator=(const gfxPaintedPicture&) = delete;

  Bool isEmpty() const { return m_base == nullptr; }
  // Blends the sprite's current rect as drawTransformed (x, y, 0, scale, 0)
  // places it, with its colour and the usual blend; another blend, an
  // anchor, tinted corners or a texture that cannot be read leave the
  // picture as it is and answer false.
  Bool paint(const gfxSprite& sprite, Float x, Float y, Float scale);
  // A texture of the base with what was painted, charged width x height x 4
  // to the budget of what the game holds while it lives; null when empty,
  // past the budget (the line logged names the base's picture) or the
  // device refuses it.
  std::unique_ptr<Engine::cTexture> makeTexture() const;

 private:
  // A sprite's frame read from its sheet: the part within the sheet, B, G,
  // R, A, rows from the top.
  struct Frame {
    const Engine::cTexture* texture = nullptr;
    Int x = 0, y = 0, width = 0, height = 0;             // in the sheet
    Int first_x = 0, first_y = 0, end_x = 0, end_y = 0;  // the part read, in the frame
    std::vector<std::uint8_t> texels;
  };
  struct Paint {
    std::size_t frame = 0;
    Float left = 0.0f, top = 0.0f, scale = 1.0f;  // the quad's corner
    UInt colour = 0;
  };
  // The frame of the sprite, read once for the paints that use it; null
  // when its sheet cannot be read.
  const Frame* readFrame(const Engine::cTexture* texture, Int x, Int y, Int width, Int height);
  // One paint blended into the rows [first_row, end_row) of the copy.
  void blend(const Paint& paint, std::uint8_t* rows, std::size_t pitch, Int first_row, Int end_row) const;

  Platform::Gfx::cDeviceTexture* m_base = nullptr;
  String m_name;  // the base's picture
  UInt m_width = 0;
  UInt m_height = 0;
  // World position of the base's first texel's centre, less the texel
  // coordinates of its rect.
  Vector2 m_origin;
  std::vector<Frame> m_frames;
  std::vector<Paint> m_paints;
};
