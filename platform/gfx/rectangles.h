#pragma once
// Triangle pairs that are screen-aligned rectangles. Mesa's llvmpipe fills
// rectangles much faster when they come as GL_QUADS into a framebuffer
// without depth. Only those that GL_QUADS draws with exactly the pixels of
// the two triangles qualify: one colour, texture coordinates that follow the
// axes, and no texture or one texel to a pixel (with a scaled texture the
// other diagonal's interpolation can land a filtering step apart).
#include <cstdint>

#include "device_state.h"
#include "vertex_layout.h"

namespace Platform::Gfx {

struct QuadPath {
  // Stage 0 samples a texture with coordinates from the vertices at `uv`.
  Bool textured = false;
  UInt uv = 0;
  // Pixels per unit of x and of y, and the texture's size in texels.
  Float pixels_x = 0.0f, pixels_y = 0.0f;
  Float texels_x = 0.0f, texels_y = 0.0f;
};

// Whether the state lets a draw of this vertex layout into a back buffer of
// this size take the quad path, and what the rectangle test needs.
Bool quadPathFor(DeviceState& state, UInt width, UInt height, const VertexLayout& layout, QuadPath& out);

// The corners around the rectangle when the two triangles of the six indices
// form one that the quad path draws with the same pixels.
Bool rectangleCorners(const UInt16* indices, const std::uint8_t* vertices, UInt stride, const VertexLayout& layout,
                      const QuadPath& path, UInt16 corners[4]);

}  // namespace Platform::Gfx
