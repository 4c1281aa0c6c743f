#pragma once
// What every drawable hands to the sprite batcher: one textured quad.
#include "core/types.h"
#include "platform/gfx/types.h"

namespace Engine {
class cTexture;
}

// One corner, in the device's sprite vertex format (Fvf::Sprite, 24 bytes).
struct gfxVertex {
  Float x = 0.0f;  // units of the current projection
  Float y = 0.0f;
  Float z = 0.0f;
  UInt colour = 0;  // ARGB, multiplied with the texel
  Float u = 0.0f;
  Float v = 0.0f;
};
static_assert(sizeof(gfxVertex) == 24, "the sprite vertex is 24 bytes");

// Corners top-left, top-right, bottom-left, bottom-right, drawn as the
// triangles (0, 1, 2) and (1, 2, 3). Texture, blend pair and filter flag
// decide which quads share a batch.
struct gfxQuad {
  gfxVertex vertices[4];
  Engine::cTexture* texture = nullptr;  // shared, not owned; null draws the vertex colours
  Int srcBlend = Platform::Gfx::Blend::SrcAlpha;
  Int dstBlend = Platform::Gfx::Blend::InvSrcAlpha;
  Bool filter = false;
};
