#pragma once
// A copy of a sprite's picture with other sprites blended into it once, as
// the renderer blends them over the sprite drawn upright at scale 1: a layer
// that never changes then costs nothing a frame. The sprite drawn with the
// copy (gfxSprite::useTexture) shows what it and the layer showed.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class cTexture;
}

class gfxSprite;

class gfxPaintedPicture {
 public:
  // The base's whole texture copied; empty when it is not a readable ARGB
  // texture or the base is not drawn upright at its own position.
  explicit gfxPaintedPicture(const gfxSprite& base);
  ~gfxPaintedPicture();
  gfxPaintedPicture(const gfxPaintedPicture&) = delete;
  gfxPaintedPicture& operator=(const gfxPaintedPicture&) = delete;

  Bool isEmpty() const { return m_pixels.empty(); }
  // Blends the sprite's current rect as drawTransformed (x, y, 0, scale, 0)
  // places it, with its colour and the usual blend; another blend, an
  // anchor, tinted corners or a texture that cannot be read leave the
  // picture as it is and answer false.
  Bool paint(const gfxSprite& sprite, Float x, Float y, Float scale);
  // A texture of the picture painted so far, for the base; null when empty
  // or the device refuses it.
  std::unique_ptr<Engine::cTexture> makeTexture() const;

 private:
  std::vector<std::uint8_t> m_pixels;  // B, G, R, A, rows from the top
  UInt m_width = 0;
  UInt m_height = 0;
  // World position of the base's first texel's centre, less the texel
  // coordinates of its rect.
  Vector2 m_origin;
  // The pixels of the texture last painted from.
  const Engine::cTexture* m_source_texture = nullptr;
  std::vector<std::uint8_t> m_source;
  UInt m_source_width = 0;
  UInt m_source_height = 0;
};
