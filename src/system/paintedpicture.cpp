#include "system/paintedpicture.h"

#include <algorithm>
#include <cmath>

#include "math/mathutil.h"
#include "resource/texture.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"

using namespace Platform::Gfx;

namespace {

// The ARGB texture's bytes with its size; false when it cannot be read.
Bool readPixels(const Engine::cTexture* texture, std::vector<std::uint8_t>& pixels, UInt& width, UInt& height) {
  cDeviceTexture* device_texture = texture ? texture->getTexture() : nullptr;
  SurfaceDesc desc;
  if (!device_texture || failed(device_texture->getLevelDesc(0, &desc)) || desc.format != Format::A8R8G8B8 ||
      desc.width == 0 || desc.height == 0)
    return false;
  LockedRect locked;
  if (failed(device_texture->lockRect(0, &locked, nullptr, Lock::ReadOnly))) return false;
  const std::size_t row = static_cast<std::size_t>(desc.width) * 4;
  pixels.resize(row * desc.height);
  for (UInt y = 0; y < desc.height; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch, row,
                pixels.data() + row * y);
  device_texture->unlockRect(0);
  width = desc.width;
  height = desc.height;
  return true;
}

Bool usualBlend(const gfxQuad& quad) { return quad.srcBlend == Blend::SrcAlpha && quad.dstBlend == Blend::InvSrcAlpha; }

}  // namespace

gfxPaintedPicture::gfxPaintedPicture(const gfxSprite& base) {
  const gfxQuad& quad = base.getQuad();
  if (base.getAnchor() != kAnchorTopLeft || !usualBlend(quad)) return;
  if (!readPixels(quad.texture, m_pixels, m_width, m_height)) return;
  const Rect rect = base.getRect();
  // Over a clear pixel what lies beneath would show through the layer too.
  const auto whole = [](Float value) { return static_cast<UInt>(std::max(saturateToInt(value), 0)); };
  const UInt x0 = whole(rect.left), y0 = whole(rect.top);
  const UInt x1 = std::min(m_width, x0 + whole(rect.right));
  const UInt y1 = std::min(m_height, y0 + whole(rect.bottom));
  for (UInt y = y0; y < y1; ++y)
    for (UInt x = x0; x < x1; ++x)
      if (m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4 + 3] != 0xFFu) {
        m_pixels.clear();
        return;
      }
  const Vector2 at = *const_cast<gfxSprite&>(base).getPosition();
  const Point hotspot = base.getHotspot();
  m_origin = Vector2(at.x - static_cast<Float>(hotspot.x) - rect.left, at.y - static_cast<Float>(hotspot.y) - rect.top);
}

gfxPaintedPicture::~gfxPaintedPicture() = default;

Bool gfxPaintedPicture::paint(const gfxSprite& sprite, Float x, Float y, Float scale) {
  if (isEmpty() || scale <= 0.0f) return false;
  const gfxQuad& quad = sprite.getQuad();
  if (!usualBlend(quad) || sprite.getAnchor() != kAnchorTopLeft) return false;
  for (const gfxVertex& corner : quad.vertices)
    if (corner.colour != quad.vertices[0].colour) return false;
  // A grid paints the same sheet once a cell: it is read back once.
  if (quad.texture != m_source_texture) {
    m_source_texture = nullptr;
    if (!readPixels(quad.texture, m_source, m_source_width, m_source_height)) return false;
    m_source_texture = quad.texture;
  }
  const std::vector<std::uint8_t>& source = m_source;
  const UInt source_width = m_source_width, source_height = m_source_height;
  const Rect rect = sprite.getRect();
  const Point hotspot = sprite.getHotspot();
  const Int frame_x = saturateToInt(rect.left), frame_y = saturateToInt(rect.top);
  const Int frame_w = saturateToInt(rect.right), frame_h = saturateToInt(rect.bottom);
  if (frame_w <= 0 || frame_h <= 0) return false;
  const UInt colour = quad.vertices[0].colour;
  // The quad's corner, half a pixel up and left as the sprite draws it.
  const Float left = x - static_cast<Float>(hotspot.x) * scale - 0.5f;
  const Float top = y - static_cast<Float>(hotspot.y) * scale - 0.5f;
  const Float right = left + static_cast<Float>(frame_w) * scale, bottom = top + static_cast<Float>(frame_h) * scale;
  // The picture's texels whose centres the quad covers.
  const Int first_x = std::max(0, saturateToInt(std::ceil(left - m_origin.x)));
  const Int end_x = std::min(static_cast<Int>(m_width), saturateToInt(std::ceil(right - m_origin.x)));
  const Int first_y = std::max(0, saturateToInt(std::ceil(top - m_origin.y)));
  const Int end_y = std::min(static_cast<Int>(m_height), saturateToInt(std::ceil(bottom - m_origin.y)));
  const auto texel = [&](Int frame_tx, Int frame_ty, Int channel) {
    // Summed wide: a frame placed far out on the picture reads nothing.
    const LongLong tx = LongLong{frame_x} + std::clamp(frame_tx, 0, frame_w - 1);
    const LongLong ty = LongLong{frame_y} + std::clamp(frame_ty, 0, frame_h - 1);
    if (tx < 0 || ty < 0 || tx >= LongLong{source_width} || ty >= LongLong{source_height}) return 0.0f;
    return static_cast<Float>(source[(static_cast<std::size_t>(ty) * source_width + static_cast<std::size_t>(tx)) * 4 +
                                     static_cast<std::size_t>(channel)]);
  };
  for (Int py = first_y; py < end_y; ++py) {
    // The sampling point in the frame's texels, from its first centre.
    const Float sy = (m_origin.y + static_cast<Float>(py) - top) / scale - 0.5f;
    // Beyond the frame's edge a texel is the edge's: one step out is enough.
    const Float floor_y = std::floor(sy);
    const Int ty = std::clamp(saturateToInt(floor_y), -1, frame_h - 1);
    const Float wy = sy - floor_y;
    for (Int px = first_x; px < end_x; ++px) {
      const Float sx = (m_origin.x + static_cast<Float>(px) - left) / scale - 0.5f;
      const Float floor_x = std::floor(sx);
      const Int tx = std::clamp(saturateToInt(floor_x), -1, frame_w - 1);
      const Float wx = sx - floor_x;
      Float sample[4];
      for (Int c = 0; c < 4; ++c) {
        const Float upper = texel(tx, ty, c) * (1.0f - wx) + texel(tx + 1, ty, c) * wx;
        const Float lower = texel(tx, ty + 1, c) * (1.0f - wx) + texel(tx + 1, ty + 1, c) * wx;
        sample[c] = (upper * (1.0f - wy) + lower * wy) / 255.0f;
      }
      // Channels B, G, R, A; the vertex colour is ARGB.
      const Float alpha = sample[3] * static_cast<Float>(colour >> 24) / 255.0f;
      if (alpha <= 0.0f) continue;
      std::uint8_t* to = m_pixels.data() + (static_cast<std::size_t>(py) * m_width + static_cast<std::size_t>(px)) * 4;
      for (Int c = 0; c < 3; ++c) {
        const Float tint = static_cast<Float>((colour >> (8 * c)) & 0xFFu) / 255.0f;
        const Float blended = sample[c] * tint * alpha * 255.0f + static_cast<Float>(to[c]) * (1.0f - alpha);
        to[c] = static_cast<std::uint8_t>(std::clamp(std::lround(blended), 0L, 255L));
      }
    }
  }
  return true;
}

std::unique_ptr<Engine::cTexture> gfxPaintedPicture::makeTexture() const {
  iRenderDevice* device = gfxRenderer::instance()->getDevice();
  cDeviceTexture* texture = nullptr;
  if (isEmpty() || !device ||
      failed(device->createTexture(m_width, m_height, Format::A8R8G8B8, Pool::Managed, &texture)) || !texture)
    return nullptr;
  LockedRect locked;
  if (failed(texture->lockRect(0, &locked, nullptr, 0))) {
    texture->release();
    return nullptr;
  }
  const std::size_t row = static_cast<std::size_t>(m_width) * 4;
  for (UInt y = 0; y < m_height; ++y)
    std::copy_n(m_pixels.data() + row * y, row,
                static_cast<std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch);
  texture->unlockRect(0);
  return std::make_unique<Engine::cTexture>(texture);
}
