/*
 * Bakes sprites into a copy of a base sprite's texture on the CPU. The constructor accepts the
 * base only when its texture is readable ARGB, drawn top-left anchored with alpha blending, and
 * fully opaque over its rect; it then records where the texture's corner lies in the world. Each
 * paint call reads the painted sprite's frame into m_frames, cached by texture and rect, and
 * queues a Paint that refers to it by index. makeTexture copies the base into a new managed
 * texture band by band and blends every queued paint into each band, in the order they were
 * queued.
 */
#include "system/paintedpicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "math/mathutil.h"
#include "resource/hold_budget.h"
#include "resource/texture.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"

using namespace Platform::Gfx;

namespace {

// Rows locked at a time.
constexpr std::size_t kBandBytes = 256 * 1024;

// Only source-alpha over inverse-source-alpha is reproduced by blend(), so bases and paints with
// any other blend are refused.
Bool usualBlend(const gfxQuad& quad) { return quad.srcBlend == Blend::SrcAlpha && quad.dstBlend == Blend::InvSrcAlpha; }

// The texture's ARGB level; null for anything else.
cDeviceTexture* argbTexture(const Engine::cTexture* texture, SurfaceDesc& desc) {
  // Only level 0 is looked at. A null texture, a failed description, another format or a
  // zero-sized level all yield null.
  cDeviceTexture* device_texture = texture ? texture->getTexture() : nullptr;
  if (!device_texture || failed(device_texture->getLevelDesc(0, &desc)) || desc.format != Format::A8R8G8B8 ||
      desc.width == 0 || desc.height == 0)
    return nullptr;
  return device_texture;
}

PixelRect rowsOf(UInt width, UInt first, UInt end) {
  return {0, static_cast<Int>(first), static_cast<Int>(width), static_cast<Int>(end)};
}

// Rows per band, so that a lock spans about kBandBytes at 4 bytes a pixel, never fewer than one
// row. Width 1024 gives 64 rows; any width above 65536 gives 1.
UInt bandRows(UInt width) { return static_cast<UInt>(std::max<std::size_t>(1, kBandBytes / (std::size_t{width} * 4))); }

}  // namespace

gfxPaintedPicture::gfxPaintedPicture(const gfxSprite& base) {
  const gfxQuad& quad = base.getQuad();
  // Without these conditions the baked result could differ from drawing the layer over the base,
  // so the picture stays empty.
  if (base.getAnchor() != kAnchorTopLeft || !usualBlend(quad)) return;
  SurfaceDesc desc;
  cDeviceTexture* texture = argbTexture(quad.texture, desc);
  if (!texture) return;
  const Rect rect = base.getRect();
  // Over a clear pixel what lies beneath would show through the layer too.
  const auto whole = [](Float value) { return static_cast<UInt>(std::max(saturateToInt(value), 0)); };
  // The rect's right and bottom act as a width and height here, added to the start, and the scan
  // is clipped to the texture. A rect at left 10 with width 50 on a 32-wide texture scans columns
  // 10 to 31.
  const UInt x0 = whole(rect.left), y0 = std::min(desc.height, whole(rect.top));
  const UInt x1 = std::min(desc.width, x0 + whole(rect.right));
  const UInt y1 = std::min(desc.height, y0 + whole(rect.bottom));
  // Each band is locked read-only and scanned. A failed lock, or any texel whose alpha is not
  // 0xFF, returns with the picture still empty.
  for (UInt first = y0; first < y1; first += bandRows(desc.width)) {
    const UInt end = std::min(y1, first + bandRows(desc.width));
    const PixelRect rows = rowsOf(desc.width, first, end);
    LockedRect locked;
    if (failed(texture->lockRect(0, &locked, &rows, Lock::ReadOnly))) return;
    Bool opaque = true;
    for (UInt y = first; y < end && opaque; ++y) {
      const auto* row =
          static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y - first) * locked.pitch;
      // Byte 3 of each B, G, R, A texel is its alpha.
      for (UInt x = x0; x < x1 && opaque; ++x) opaque = row[std::size_t{x} * 4 + 3] == 0xFFu;
    }
    texture->unlockRect(0);
    if (!opaque) return;
  }
  // These fields are set only after the whole rect proved opaque, so isEmpty stays true on every
  // early return above.
  m_base = texture;
  m_name = quad.texture->getName();
  m_width = desc.width;
  m_height = desc.height;
  const Vector2 at = *const_cast<gfxSprite&>(base).getPosition();
  const Point hotspot = base.getHotspot();
  // This is where texel (0, 0) of the whole texture lands in the world: the position less the
  // hotspot gives the rect's corner, and subtracting the rect's own offset steps back to the
  // texture's corner. Position (100, 50), hotspot (8, 8) and rect at (16, 0) give (76, 42).
  m_origin = Vector2(at.x - static_cast<Float>(hotspot.x) - rect.left, at.y - static_cast<Float>(hotspot.y) - rect.top);
}

gfxPaintedPicture::~gfxPaintedPicture() = default;

const gfxPaintedPicture::Frame* gfxPaintedPicture::readFrame(const Engine::cTexture* texture, Int x, Int y, Int width,
                                                             Int height) {
  // A grid paints the same frame once a cell: it is read back once.
  for (const Frame& frame : m_frames)
    if (frame.texture == texture && frame.x == x && frame.y == y && frame.width == width && frame.height == height)
      return &frame;
  // On a cache miss the sheet is read.
  SurfaceDesc desc;
  cDeviceTexture* sheet = argbTexture(texture, desc);
  if (!sheet) return nullptr;
  Frame frame;
  frame.texture = texture;
  frame.x = x;
  frame.y = y;
  frame.width = width;
  frame.height = height;
  // Summed wide: a frame placed far out on the sheet reads nothing.
  const auto within = [](LongLong value, UInt side) {
    return static_cast<Int>(std::clamp(value, LongLong{0}, LongLong{side}));
  };
  // This is the part of the frame that lies on the sheet, in frame coordinates. For x = -3 and
  // width 10 on a 64-wide sheet, first_x = 3 and end_x = 10; for x = 60, 0 and 4. A frame wholly
  // off the sheet gets end equal to first.
  frame.first_x = within(-LongLong{x}, static_cast<UInt>(width));
  frame.end_x = std::max(frame.first_x, within(LongLong{desc.width} - x, static_cast<UInt>(width)));
  frame.first_y = within(-LongLong{y}, static_cast<UInt>(height));
  frame.end_y = std::max(frame.first_y, within(LongLong{desc.height} - y, static_cast<UInt>(height)));
  const std::size_t row = static_cast<std::size_t>(frame.end_x - frame.first_x) * 4;
  frame.texels.resize(row * static_cast<std::size_t>(frame.end_y - frame.first_y));
  // A frame with no texels is still cached, and texel() in blend then treats all of it as clear.
  if (!frame.texels.empty()) {
    // The lock spans whole sheet rows, so each copied row starts at the locked bits plus x +
    // first_x texels.
    const PixelRect rows = rowsOf(desc.width, static_cast<UInt>(y + frame.first_y), static_cast<UInt>(y + frame.end_y));
    LockedRect locked;
    // A failed lock returns before caching, so a later paint of the same frame tries the read
    // again.
    if (failed(sheet->lockRect(0, &locked, &rows, Lock::ReadOnly))) return nullptr;
    for (Int ty = frame.first_y; ty < frame.end_y; ++ty)
      std::memcpy(frame.texels.data() + row * static_cast<std::size_t>(ty - frame.first_y),
                  static_cast<const std::uint8_t*>(locked.bits) +
                      static_cast<std::size_t>(ty - frame.first_y) * static_cast<std::size_t>(locked.pitch) +
                      static_cast<std::size_t>(x + frame.first_x) * 4,
                  row);
    sheet->unlockRect(0);
  }
  // The returned address holds only until the next push_back, so callers must not keep it.
  m_frames.push_back(std::move(frame));
  return &m_frames.back();
}

Bool gfxPaintedPicture::paint(const gfxSprite& sprite, Float x, Float y, Float scale) {
  // Paints on an empty picture or at a non-positive scale are refused before anything is read.
  if (isEmpty() || scale <= 0.0f) return false;
  const gfxQuad& quad = sprite.getQuad();
  if (!usualBlend(quad) || sprite.getAnchor() != kAnchorTopLeft) return false;
  // blend() tints with a single colour, so a quad whose corners differ is refused.
  for (const gfxVertex& corner : quad.vertices)
    if (corner.colour != quad.vertices[0].colour) return false;
  const Rect rect = sprite.getRect();
  // As in the constructor, the rect's right and bottom are taken as the frame's width and height.
  const Int frame_w = saturateToInt(rect.right), frame_h = saturateToInt(rect.bottom);
  if (frame_w <= 0 || frame_h <= 0) return false;
  const Frame* frame = readFrame(quad.texture, saturateToInt(rect.left), saturateToInt(rect.top), frame_w, frame_h);
  if (!frame) return false;
  const Point hotspot = sprite.getHotspot();
  Paint paint;
  // Stored as an index because later reads may reallocate m_frames and move the Frame.
  paint.frame = static_cast<std::size_t>(frame - m_frames.data());
  // The quad's corner, half a pixel up and left as the sprite draws it.
  paint.left = x - static_cast<Float>(hotspot.x) * scale - 0.5f;
  paint.top = y - static_cast<Float>(hotspot.y) * scale - 0.5f;
  paint.scale = scale;
  paint.colour = quad.vertices[0].colour;
  m_paints.push_back(paint);
  return true;
}

void gfxPaintedPicture::blend(const Paint& paint, std::uint8_t* rows, std::size_t pitch, Int first_row,
                              Int end_row) const {
  // Works in the copy's texel space, where copy texel px sits at world m_origin.x + px. The quad's
  // world edges minus the origin give the copy texels it covers, cut further to this band's rows.
  const Frame& frame = m_frames[paint.frame];
  const Float scale = paint.scale, left = paint.left, top = paint.top;
  const Float right = left + static_cast<Float>(frame.width) * scale;
  const Float bottom = top + static_cast<Float>(frame.height) * scale;
  // The picture's texels whose centres the quad covers.
  const Int first_x = std::max(0, saturateToInt(std::ceil(left - m_origin.x)));
  // With origin 0, left 9.5, scale 2 and frame width 4, right is 17.5, so columns 10 through 17
  // are covered.
  const Int end_x = std::min(static_cast<Int>(m_width), saturateToInt(std::ceil(right - m_origin.x)));
  const Int first_y = std::max(first_row, saturateToInt(std::ceil(top - m_origin.y)));
  const Int end_y = std::min(end_row, saturateToInt(std::ceil(bottom - m_origin.y)));
  const std::size_t frame_row = static_cast<std::size_t>(frame.end_x - frame.first_x) * 4;
  // The texel's B, G, R, A; null where the frame lies off its sheet (clear).
  // Beyond the frame's edge a texel is the edge's.
  const auto texel = [&](Int frame_tx, Int frame_ty) -> const std::uint8_t* {
    const Int tx = std::clamp(frame_tx, 0, frame.width - 1), ty = std::clamp(frame_ty, 0, frame.height - 1);
    if (tx < frame.first_x || tx >= frame.end_x || ty < frame.first_y || ty >= frame.end_y) return nullptr;
    return frame.texels.data() + static_cast<std::size_t>(ty - frame.first_y) * frame_row +
           static_cast<std::size_t>(tx - frame.first_x) * 4;
  };
  // A missing corner counts as 0 in every channel, alpha included, so the frame fades to clear
  // across its sheet's edge.
  const auto channel = [](const std::uint8_t* at, Int c) { return at ? static_cast<Float>(at[c]) : 0.0f; };
  const UInt colour = paint.colour;
  for (Int py = first_y; py < end_y; ++py) {
    // The sampling point in the frame's texels, from its first centre.
    const Float sy = (m_origin.y + static_cast<Float>(py) - top) / scale - 0.5f;
    // One step out of the frame is enough.
    const Float floor_y = std::floor(sy);
    const Int ty = std::clamp(saturateToInt(floor_y), -1, frame.height - 1);
    // wy is the weight toward the next frame row. With origin 0, top 0 and scale 2, copy row 4
    // gives sy = 1.5, so ty = 1 and wy = 0.5.
    const Float wy = sy - floor_y;
    for (Int px = first_x; px < end_x; ++px) {
      const Float sx = (m_origin.x + static_cast<Float>(px) - left) / scale - 0.5f;
      const Float floor_x = std::floor(sx);
      const Int tx = std::clamp(saturateToInt(floor_x), -1, frame.width - 1);
      const Float wx = sx - floor_x;
      const std::uint8_t* const corners[4] = {texel(tx, ty), texel(tx + 1, ty), texel(tx, ty + 1),
                                              texel(tx + 1, ty + 1)};
      Float sample[4];
      for (Int c = 0; c < 4; ++c) {
        // Bilinear filtering: mix across x in the upper and lower texel rows, then across y, and
        // scale the result to 0..1.
        const Float upper = channel(corners[0], c) * (1.0f - wx) + channel(corners[1], c) * wx;
        const Float lower = channel(corners[2], c) * (1.0f - wx) + channel(corners[3], c) * wx;
        sample[c] = (upper * (1.0f - wy) + lower * wy) / 255.0f;
      }
      // Channels B, G, R, A; the vertex colour is ARGB.
      const Float alpha = sample[3] * static_cast<Float>(colour >> 24) / 255.0f;
      // A fully clear sample leaves the destination texel untouched.
      if (alpha <= 0.0f) continue;
      std::uint8_t* to = rows + static_cast<std::size_t>(py - first_row) * pitch + static_cast<std::size_t>(px) * 4;
      // Only B, G and R are written, so the copy keeps the base's alpha.
      for (Int c = 0; c < 3; ++c) {
        // Byte c of the vertex colour supplies the tint for channel c: bits 0-7 are blue, 8-15
        // green and 16-23 red, matching the texel's B, G, R order.
        const Float tint = static_cast<Float>((colour >> (8 * c)) & 0xFFu) / 255.0f;
        // Tinted source times alpha plus destination times (1 - alpha), rounded and clamped to a
        // byte.
        const Float blended = sample[c] * tint * alpha * 255.0f + static_cast<Float>(to[c]) * (1.0f - alpha);
        to[c] = static_cast<std::uint8_t>(std::clamp(std::lround(blended), 0L, 255L));
      }
    }
  }
}

std::unique_ptr<Engine::cTexture> gfxPaintedPicture::makeTexture() const {
  iRenderDevice* device = gfxRenderer::instance()->getDevice();
  if (isEmpty() || !device) return nullptr;
  // Held beside the base for as long as the copy lives.
  Engine::cHoldCharge charge;
  // If the budget refuses, nothing is created. On success the charge is moved into the returned
  // cTexture, which holds it while it lives.
  if (!charge.take(Engine::textureBytes(m_width, m_height), "painted copy of " + m_name,
                   Engine::eHeldKind::picture))
    return nullptr;
  cDeviceTexture* texture = nullptr;
  // A reported success that still leaves the out pointer null is treated as a failure.
  if (failed(device->createTexture(m_width, m_height, Format::A8R8G8B8, Pool::Managed, &texture)) || !texture)
    return nullptr;
  const std::size_t row = static_cast<std::size_t>(m_width) * 4;
  // Both textures are locked over the same full-width band. On any lock failure, the locks already
  // held are undone and the new texture's reference is released.
  for (UInt first = 0; first < m_height; first += bandRows(m_width)) {
    const UInt end = std::min(m_height, first + bandRows(m_width));
    const PixelRect rows = rowsOf(m_width, first, end);
    LockedRect from, to;
    if (failed(m_base->lockRect(0, &from, &rows, Lock::ReadOnly))) {
      texture->release();
      return nullptr;
    }
    if (failed(texture->lockRect(0, &to, &rows, Lock::Discard))) {
      m_base->unlockRect(0);
      texture->release();
      return nullptr;
    }
    auto* band = static_cast<std::uint8_t*>(to.bits);
    // Rows are copied one at a time because the two pitches may differ; each row is width x 4
    // bytes.
    for (UInt y = 0; y < end - first; ++y)
      std::memcpy(band + std::size_t{y} * static_cast<std::size_t>(to.pitch),
                  static_cast<const std::uint8_t*>(from.bits) + std::size_t{y} * static_cast<std::size_t>(from.pitch),
                  row);
    // The base is unlocked before blending, since the paints read only cached frames.
    m_base->unlockRect(0);
    // blend clips each paint to this band's rows, so a paint that straddles bands is finished
    // piece by piece, still in the order the paints were queued.
    for (const Paint& paint : m_paints)
      blend(paint, band, static_cast<std::size_t>(to.pitch), static_cast<Int>(first), static_cast<Int>(end));
    texture->unlockRect(0);
  }
  return std::make_unique<Engine::cTexture>(texture, std::move(charge));
}
