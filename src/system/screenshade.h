#pragma once
// A darkening stretched over the whole screen (a picture whose pixels are all
// black, drawn with the usual blend) applied to what lies beneath it as
// vertex colours instead of as a layer of its own. Over black, a pixel of
// alpha a leaves (1 - a) of the colour beneath; so does multiplying every
// colour drawn beneath by (1 - a), since the blends in use are linear in
// both colours. The layer then costs no pixels at all: on a software
// rasteriser a ring over the screen's edges costs half a screen a frame.
//
// The renderer samples the shade at each corner of every quad while it is
// set (gfxRenderer::setShade) and cuts large quads into pieces so that the
// colours between the corners follow the picture closely.
#include <cstdint>
#include <vector>

#include "core/types.h"

class gfxSprite;

class gfxScreenShade {
 public:
  // Empty when the sprite is not such a darkening: no readable ARGB
  // texture, a pixel that is not black, tinted corners or another blend.
  explicit gfxScreenShade(const gfxSprite& sprite);

  Bool isEmpty() const { return m_alpha.empty(); }
  // What the shade leaves of a colour at a point given as fractions of the
  // screen (0 to 1 from the top-left corner): 1 - the picture's alpha there,
  // filtered linearly between its pixels as the stretched picture is.
  Float factor(Float fx, Float fy) const;
  // Whether the shade is the same over the whole rectangle (in the same
  // fractions): the picture's pixels that the filter reaches there are all
  // alike. `factor` then holds what it leaves.
  Bool isUniform(Float left, Float top, Float right, Float bottom, Float& factor) const;

 private:
  Float texel(Int x, Int y) const;
  // The texture coordinates of a point, in texels from the first centre.
  Float texelX(Float fx) const;
  Float texelY(Float fy) const;

  std::vector<std::uint8_t> m_alpha;  // the whole texture's alpha, rows from the top
  // The sums of the alpha and of its square above and left of each corner
  // of the pixels, (m_width + 1) x (m_height + 1): a rectangle of n pixels
  // is alike when n times the squares' sum is the sum squared.
  std::vector<std::uint64_t> m_sums;
  std::vector<std::uint64_t> m_square_sums;
  Int m_width = 0;
  Int m_height = 0;
  // The picture's texture coordinates at the screen's corners.
  Float m_u0 = 0.0f, m_v0 = 0.0f, m_u1 = 0.0f, m_v1 = 0.0f;
  // The sprite's own alpha.
  Float m_alpha_scale = 1.0f;
};
