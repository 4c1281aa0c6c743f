/*
 * Reads a full-screen black shading sprite into an alpha map and summed tables, so the renderer
 * can fold it into vertex colours. The constructor accepts only an alpha-blended quad whose
 * corners share one colour, over an all-black ARGB texture. It copies the alpha, records the
 * quad's texture-coordinate corners and vertex alpha, and builds prefix sums of alpha and of alpha
 * squared. factor() samples the map bilinearly at a screen fraction. isUniform() uses the sums to
 * test, in constant time, whether a rectangle's filter footprint holds a single alpha value.
 */
#include "system/screenshade.h"

#include <algorithm>
#include <cmath>

#include "math/mathutil.h"
#include "resource/texture.h"
#include "system/gfxsprite.h"

using namespace Platform::Gfx;

namespace {

// The ARGB texture's alpha when every pixel is black; empty otherwise.
std::vector<std::uint8_t> blackPictureAlpha(cDeviceTexture* texture, Int& width, Int& height) {
  std::vector<std::uint8_t> alpha;
  SurfaceDesc desc;
  if (!texture || failed(texture->getLevelDesc(0, &desc)) || desc.format != Format::A8R8G8B8 || desc.width == 0 ||
      desc.height == 0)
    return alpha;
  LockedRect locked;
  // The whole level is locked read-only (null rect).
  if (failed(texture->lockRect(0, &locked, nullptr, Lock::ReadOnly))) return alpha;
  alpha.resize(static_cast<std::size_t>(desc.width) * desc.height);
  Bool black = true;
  // The scan stops at the first coloured pixel, and the partly filled alpha is then discarded.
  for (UInt y = 0; y < desc.height && black; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
    for (UInt x = 0; x < desc.width; ++x) {
      // Bytes B, G, R, A.
      if (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) {
        black = false;
        break;
      }
      alpha[static_cast<std::size_t>(y) * desc.width + x] = row[4 * x + 3];
    }
  }
  texture->unlockRect(0);
  // width and height are written only on success, so a rejected texture leaves them unchanged.
  if (!black) return {};
  width = static_cast<Int>(desc.width);
  height = static_cast<Int>(desc.height);
  return alpha;
}

}  // namespace

gfxScreenShade::gfxScreenShade(const gfxSprite& sprite) {
  const gfxQuad& quad = sprite.getQuad();
  if (!quad.texture || quad.srcBlend != Blend::SrcAlpha || quad.dstBlend != Blend::InvSrcAlpha) return;
  for (const gfxVertex& corner : quad.vertices)
    if (corner.colour != quad.vertices[0].colour) return;
  m_alpha = blackPictureAlpha(quad.texture->getTexture(), m_width, m_height);
  if (isEmpty()) return;
  // Vertices 0 and 3 are taken as opposite corners, giving the texture coordinates at screen
  // fractions 0 and 1.
  m_u0 = quad.vertices[0].u;
  m_v0 = quad.vertices[0].v;
  m_u1 = quad.vertices[3].u;
  m_v1 = quad.vertices[3].v;
  // The vertex colour is ARGB, and its top byte scales every alpha that is sampled.
  m_alpha_scale = static_cast<Float>(quad.vertices[0].colour >> 24) / 255.0f;
  // Each table has a leading zero row and column, so entry (y + 1, x + 1) sums texels 0..x by 0..y
  // and lookups need no edge case.
  const std::size_t stride = static_cast<std::size_t>(m_width) + 1;
  m_sums.assign(stride * (static_cast<std::size_t>(m_height) + 1), 0);
  m_square_sums = m_sums;
  for (Int y = 0; y < m_height; ++y)
    for (Int x = 0; x < m_width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) + 1) * stride + static_cast<std::size_t>(x) + 1;
      const std::uint64_t alpha =
          m_alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
      // Inclusion-exclusion: the entry to the left plus the one above, minus their overlap, plus
      // this texel.
      m_sums[at] = m_sums[at - 1] + m_sums[at - stride] - m_sums[at - stride - 1] + alpha;
      m_square_sums[at] =
          m_square_sums[at - 1] + m_square_sums[at - stride] - m_square_sums[at - stride - 1] + alpha * alpha;
    }
}

Float gfxScreenShade::texelX(Float fx) const {
  // With u running from 0 to 1 over a 4-texel texture, fx = 0.5 gives 1.5, midway between texels 1
  // and 2.
  return (m_u0 + (m_u1 - m_u0) * fx) * static_cast<Float>(m_width) - 0.5f;
}

Float gfxScreenShade::texelY(Float fy) const {
  return (m_v0 + (m_v1 - m_v0) * fy) * static_cast<Float>(m_height) - 0.5f;
}

Bool gfxScreenShade::isUniform(Float left, Float top, Float right, Float bottom, Float& factor) const {
  factor = 1.0f;
  if (isEmpty()) return true;
  const Float x0 = texelX(left), x1 = texelX(right), y0 = texelY(top), y1 = texelY(bottom);
  // The filter reaches the pixel at and the one after each coordinate;
  // beyond the picture it repeats the edge.
  const auto first = [](Float a, Float b, Int size) {
    return static_cast<std::size_t>(std::clamp(saturateToInt(std::floor(std::min(a, b))), 0, size - 1));
  };
  const auto last = [](Float a, Float b, Int size) {
    return static_cast<std::size_t>(std::clamp(saturateToInt(std::floor(std::max(a, b)) + 1.0f), 0, size - 1));
  };
  const std::size_t stride = static_cast<std::size_t>(m_width) + 1;
  // l and t are inclusive and r and b exclusive as table indices, covering the texels the filter
  // touches, clamped to the picture, so the footprint is never empty.
  const std::size_t l = first(x0, x1, m_width), r = last(x0, x1, m_width) + 1;
  const std::size_t t = first(y0, y1, m_height), b = last(y0, y1, m_height) + 1;
  const auto sum = [stride, l, r, t, b](const std::vector<std::uint64_t>& sums) {
    return sums[b * stride + r] - sums[t * stride + r] - sums[b * stride + l] + sums[t * stride + l];
  };
  const std::uint64_t count = (r - l) * (b - t), total = sum(m_sums);
  // The footprint is uniform exactly when count times the sum of squares equals the sum squared.
  // Alphas 10 and 20 give 2 x 500 = 1000 against 900, so they are not uniform.
  if (count * sum(m_square_sums) != total * total) return false;
  // Since every value is equal, total / count is exact: it is the common alpha.
  factor = 1.0f - static_cast<Float>(total / count) / 255.0f * m_alpha_scale;
  return true;
}

Float gfxScreenShade::texel(Int x, Int y) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  return m_alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

Float gfxScreenShade::factor(Float fx, Float fy) const {
  if (isEmpty()) return 1.0f;
  // Texel centres lie half a texel in, as the linear filter takes them.
  const Float x = texelX(fx), y = texelY(fy);
  const Float left = std::floor(x), top = std::floor(y);
  const Float sx = x - left, sy = y - top;
  // Beyond the picture a texel is its edge's: one step out is enough.
  const Int ix = std::clamp(saturateToInt(left), -1, m_width - 1);
  const Int iy = std::clamp(saturateToInt(top), -1, m_height - 1);
  // A bilinear mix of the four surrounding texels; texel() clamps the -1 and the width steps to
  // the edge.
  const Float upper = texel(ix, iy) * (1.0f - sx) + texel(ix + 1, iy) * sx;
  const Float lower = texel(ix, iy + 1) * (1.0f - sx) + texel(ix + 1, iy + 1) * sx;
  const Float alpha = (upper * (1.0f - sy) + lower * sy) / 255.0f * m_alpha_scale;
  return 1.0f - alpha;
}
