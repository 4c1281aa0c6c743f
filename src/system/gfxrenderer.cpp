/*
 * Batches the game's textured quads into one vertex array and draws each batch with a prebuilt
 * index list. Each quad added must first be admitted by the frame's bound on screens covered;
 * under a screen shade it may be cut into pieces. A batch is drawn when its texture, blend pair or
 * filter flag changes, when the array fills, or before any projection, shade or frame change.
 * Device state (stage textures, blend, alpha blending, vertex format) is cached to skip repeated
 * calls, and a flush hook interleaves the particle kit so that draw order holds. Call init once,
 * then beginFrame, draws, and endFrame each frame.
 */
#include "system/gfxrenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/timer.h"
#include "graphics/cgraphics.h"
#include "log/log.h"
#include "math/mathutil.h"
#include "resource/texture.h"
#include "settings/constants.h"
#include "system/gfxdevelopermode.h"
#include "system/platformdevice.h"
#include "system/screenshade.h"

using namespace Platform::Gfx;

// The virtual screen size keeps these values until init or a frame's graphics size replaces them.
// g_screen_size_changed stays set from that frame's beginFrame until its endFrame.
Int g_screen_width = 960;
Int g_screen_height = 640;
Bool g_screen_size_changed = false;

namespace {

// Created on the first instance() call and destroyed by destroyInstance.
std::unique_ptr<gfxRenderer> s_renderer;
// Set through setParticleFlushHook; while it is null, flushParticles does nothing.
gfxRenderer::FlushHook s_particle_flush = nullptr;

// Depth range of the orthographic projection; geometry with z outside ±8000 is clipped.
constexpr Float kNearPlane = -8000.0f;
constexpr Float kFarPlane = 8000.0f;

// Scales a 0..1 channel to 0..255 and keeps the low 8 bits, so 1.0 gives 255.
UInt channelByte(Float c) { return static_cast<UInt>(saturateToInt(c * 255.0f)) & 0xFFu; }

}  // namespace

// Since the constructor looks for the graphics device, a renderer made before one exists has no
// device until setDevice.
gfxRenderer* gfxRenderer::instance() {
  if (!s_renderer) s_renderer.reset(new gfxRenderer());
  return s_renderer.get();
}

void gfxRenderer::destroyInstance() { s_renderer.reset(); }

void gfxRenderer::setParticleFlushHook(FlushHook hook) { s_particle_flush = hook; }

// A device wrapper is made only when graphics is a cGraphics with a device. Without one, every
// draw and state call below is skipped.
gfxRenderer::gfxRenderer() : m_developer(std::make_unique<gfxDeveloperMode>()) {
  auto* graphics = dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  if (graphics && graphics->m_device) m_device = std::make_unique<cPlatformDevice>(graphics->m_device);
}

gfxRenderer::~gfxRenderer() = default;

// Clears the cache so the next setters reach the new device. Blend -1 matches no real factor, and
// reapplyDeviceState sends no blend while it is negative.
void gfxRenderer::setDevice(std::unique_ptr<iRenderDevice> device) {
  m_device = std::move(device);
  m_stage_texture[0] = m_stage_texture[1] = nullptr;
  m_src_blend = m_dst_blend = -1;
  m_alpha_blend = false;
  m_set_fvf = m_requested_fvf = 0;
}

// Always returns true. The vertex array holds 4 x reserve corners and the index list 6 x reserve
// entries in gfxQuad's corner order.
Bool gfxRenderer::init(Int reserveCount, Int width, Int height) {
  // The count comes from the user's settings file.
  m_reserve = std::clamp(reserveCount, kMinReserve, kMaxReserve);
  if (m_reserve != reserveCount)
    Engine::logMessage("(WW) sys/settings.xml: graphics/reserve_sprite_count %d is out of range; using %d.",
                       reserveCount, m_reserve);
  m_vertices.assign(static_cast<std::size_t>(4 * m_reserve), gfxVertex());
  m_indices.resize(static_cast<std::size_t>(6 * m_reserve));
  // Quad k uses corners 4k..4k+3, so k = 2 gives 8, 9, 10, 9, 10, 11. The list is never rewritten
  // afterwards.
  for (Int k = 0; k < m_reserve; ++k) {
    const UInt16 first = static_cast<UInt16>(4 * k);
    const UInt16 corners[6] = {0, 1, 2, 1, 2, 3};
    for (Int i = 0; i < 6; ++i) m_indices[static_cast<std::size_t>(6 * k + i)] = static_cast<UInt16>(first + corners[i]);
  }
  m_vertex_count = m_index_count = 0;
  // Passing -1 keeps the current size.
  if (width != -1) g_screen_width = width;
  if (height != -1) g_screen_height = height;
  // What is drawn before the first frame opens counts as a frame of its own.
  m_bound.beginFrame();
  if (m_device) {
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, Cull::None);
  }
  setAlphaBlend(true);
  setBlend(Blend::SrcAlpha, Blend::InvSrcAlpha);
  // One projection unit is one virtual pixel, from the top-left of the screen.
  applyProjection(Vector2(0.0f, 0.0f),
                  Vector2(static_cast<Float>(g_screen_width), static_cast<Float>(g_screen_height)));
  clear(0.0f, 0.0f, 0.0f, 1.0f);
  m_developer->setEnabled(true);
  if (Engine::iConstants* constants = Engine::iConstants::instance())
    constants->getBool("graphics", "show_fps", m_show_statistics, false);
  return true;
}

// Anything queued but not flushed in the last frame is dropped when the counts reset. Also adopts
// a changed graphics size, ignoring non-positive ones.
Bool gfxRenderer::beginFrame() {
  m_vertex_count = m_index_count = 0;
  m_quads_drawn = m_texture_switches = m_draw_calls = 0;
  if (Engine::iGraphics* graphics = Engine::iGraphics::instance()) {
    const Int width = graphics->getWidth(), height = graphics->getHeight();
    if (width > 0 && height > 0 && (width != g_screen_width || height != g_screen_height)) {
      g_screen_width = width;
      g_screen_height = height;
      g_screen_size_changed = true;
      // The stored projection and view were made for the old size.
      m_projection_top_left = Vector2(0.0f, 0.0f);
      m_projection_bottom_right = Vector2(static_cast<Float>(width), static_cast<Float>(height));
      m_has_projection = true;
      // The next applyView then rebuilds the projection from the offset and zoom.
      m_view_applied = false;
    }
  }
  m_bound.beginFrame();
  if (m_device) m_device->beginScene();
  // Must follow beginScene and precede the clear, which needs the device ready.
  reapplyDeviceState();
  // On screens wider than the layouts nothing of an earlier frame may show.
  clear(0.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

// Order matters here. Sprites are drawn before particles. The statistics text is queued after both
// and needs its own flush. Stage 0 is then unbound, so the scene ends with no particle or sprite
// texture held.
Result gfxRenderer::endFrame() {
  flush();
  flushParticles();
  updateFps();
  if (m_show_statistics) printStatistics();
  flush();
  setTexture(nullptr, 0);
  const Result result = m_device ? m_device->endScene() : Err::Ok;
  g_screen_size_changed = false;
  return result;
}

// Scope guard: beginPiece returns the outer state, and the destructor passes it back to endPiece,
// so pieces nest.
gfxRenderer::InterfacePiece::InterfacePiece() : m_outer(gfxRenderer::instance()->m_bound.beginPiece()) {}

gfxRenderer::InterfacePiece::~InterfacePiece() { gfxRenderer::instance()->m_bound.endPiece(m_outer); }

// Covered area as the product of the fractions each axis spans, each clamped to [0, 1]. For
// example, with a 0..960 by 0..640 projection, x from 480 to 1440 spans 0.5..1.5 and is cut to
// 0.5; a full y span gives 1, so the quad covers 0.5 screens. fmin and fmax skip a NaN, and
// all-NaN corners give 0.
Double gfxRenderer::coveredScreens(const Float (&x)[4], const Float (&y)[4]) const {
  const Vector2 size = m_projection_bottom_right - m_projection_top_left;
  // The span of the corners on one side, as a fraction of the screen within
  // [0, 1] (a NaN corner reaches no pixel).
  const auto side = [](const Float (&v)[4], Float origin, Float extent) {
    if (extent == 0.0f) return 0.0;
    Double low = 1.0, high = 0.0;
    for (const Float value : v) {
      const Double at = (static_cast<Double>(value) - origin) / extent;
      low = std::fmin(low, at);
      high = std::fmax(high, at);
    }
    return std::fmax(0.0, std::fmin(high, 1.0) - std::fmax(low, 0.0));
  };
  return side(x, m_projection_top_left.x, size.x) * side(y, m_projection_top_left.y, size.y);
}

// Reads the first two floats of each corner at the given stride. It stops at the first quad the
// bound refuses and returns how many came before, so callers draw only that prefix.
UInt gfxRenderer::admitQuads(const std::uint8_t* vertices, UInt quads, UInt stride) {
  for (UInt q = 0; q < quads; ++q) {
    Float x[4], y[4];
    for (UInt i = 0; i < 4; ++i) {
      const std::uint8_t* vertex = vertices + (static_cast<std::size_t>(q) * 4 + i) * stride;
      std::memcpy(&x[i], vertex, sizeof(Float));
      std::memcpy(&y[i], vertex + sizeof(Float), sizeof(Float));
    }
    if (!m_bound.admit(coveredScreens(x, y))) return q;
  }
  return quads;
}

// Nothing is queued before init has reserved space. Particles are flushed first, so those queued
// earlier stay beneath this quad.
void gfxRenderer::addQuad(const gfxQuad& quad) {
  if (m_reserve == 0) return;
  const gfxVertex* v = quad.vertices;
  if (!m_bound.admit(coveredScreens({v[0].x, v[1].x, v[2].x, v[3].x}, {v[0].y, v[1].y, v[2].y, v[3].y}))) return;
  flushParticles();
  if (m_shade)
    addShadedQuad(quad);
  else
    appendQuad(quad);
}

void gfxRenderer::appendQuad(const gfxQuad& quad) {
  // A batch's key is taken from the quad that opens it. The capacity test flushes once the append
  // would fill the array, so with 1000 reserved, a quad arriving when 999 are queued starts a new
  // batch.
  if (quad.texture != m_key_texture || quad.srcBlend != m_key_src || quad.dstBlend != m_key_dst ||
      quad.filter != m_key_filter || m_vertex_count + 4 >= 4 * m_reserve) {
    flush();
    m_key_texture = quad.texture;
    m_key_src = quad.srcBlend;
    m_key_dst = quad.dstBlend;
    m_key_filter = quad.filter;
  }
  std::copy(quad.vertices, quad.vertices + 4, m_vertices.begin() + m_vertex_count);
  m_vertex_count += 4;
  m_index_count += 6;
}

void gfxRenderer::setShade(const gfxScreenShade* shade) {
  if (shade == m_shade) return;
  // Particles queued so far were drawn before the change.
  flushParticles();
  m_shade = shade;
}

// Maps the position to a fraction of the projection (0 at its left or top edge, 1 at its right or
// bottom), asks the shade for a factor there, and scales the colour by it. A zero-sized axis uses
// 0.
UInt gfxRenderer::shadeColour(UInt colour, Float x, Float y) const {
  if (!m_shade) return colour;
  const Vector2 size = m_projection_bottom_right - m_projection_top_left;
  const Float fx = size.x != 0.0f ? (x - m_projection_top_left.x) / size.x : 0.0f;
  const Float fy = size.y != 0.0f ? (y - m_projection_top_left.y) / size.y : 0.0f;
  return darkened(colour, m_shade->factor(fx, fy));
}

// Alpha is kept and each of R, G and B is scaled, rounded and clamped. For example, 0x80FF8040 at
// 0.5 gives 0x80804020, with 0xFF x 0.5 = 127.5 rounding to 0x80.
UInt gfxRenderer::darkened(UInt colour, Float factor) {
  if (factor == 1.0f) return colour;
  UInt shaded = colour & 0xFF000000u;
  for (UInt shift = 0; shift < 24; shift += 8) {
    const Float channel = static_cast<Float>((colour >> shift) & 0xFFu) * factor;
    shaded |= static_cast<UInt>(std::clamp(std::lround(channel), 0L, 255L)) << shift;
  }
  return shaded;
}

// Picks a grid from the longer of each pair of opposite edges, measured in screen pixels. For
// example, at zoom 2 a 200-unit top edge spans 400 pixels, and ceil(400 / 64) gives 7 columns,
// capped at kMaxReserve / 4. A zero-sized projection leaves the quad whole and unshaded.
void gfxRenderer::addShadedQuad(const gfxQuad& quad) {
  const gfxVertex* v = quad.vertices;
  const Vector2 size = m_projection_bottom_right - m_projection_top_left;
  if (size.x == 0.0f || size.y == 0.0f) return appendQuad(quad);
  // Pieces at most this size in screen pixels follow a shade that changes
  // over hundreds of pixels within a few levels of 255.
  constexpr Float kPiece = 64.0f;
  const Float scale_x = std::fabs(g_screen_width / size.x);
  const Float scale_y = std::fabs(g_screen_height / size.y);
  const auto span = [scale_x, scale_y](const gfxVertex& a, const gfxVertex& b) {
    return std::hypot((b.x - a.x) * scale_x, (b.y - a.y) * scale_y);
  };
  const auto pieces = [](Float length) {
    return std::clamp(saturateToInt(std::ceil(length / kPiece)), 1, kMaxReserve / 4);
  };
  const Int columns = pieces(std::max(span(v[0], v[1]), span(v[2], v[3])));
  const Int rows = pieces(std::max(span(v[0], v[2]), span(v[1], v[3])));
  shadePieces(quad, ShadeGrid{columns, rows}, 0, columns, 0, rows);
}

// Bilinear point of the quad: s runs from corner 0 to corner 1, and t from the top pair to the
// bottom pair. Each colour channel, alpha included, is mixed on its own, so (0.5, 0.5) averages
// all four corners.
gfxVertex gfxRenderer::quadPoint(const gfxQuad& quad, Float s, Float t) {
  const gfxVertex* v = quad.vertices;
  const auto mix = [s, t](Float a, Float b, Float c, Float d) {
    return (a * (1.0f - s) + b * s) * (1.0f - t) + (c * (1.0f - s) + d * s) * t;
  };
  gfxVertex out;
  out.x = mix(v[0].x, v[1].x, v[2].x, v[3].x);
  out.y = mix(v[0].y, v[1].y, v[2].y, v[3].y);
  out.z = mix(v[0].z, v[1].z, v[2].z, v[3].z);
  out.u = mix(v[0].u, v[1].u, v[2].u, v[3].u);
  out.v = mix(v[0].v, v[1].v, v[2].v, v[3].v);
  for (UInt shift = 0; shift < 32; shift += 8) {
    const Float channel =
        mix(static_cast<Float>((v[0].colour >> shift) & 0xFFu), static_cast<Float>((v[1].colour >> shift) & 0xFFu),
            static_cast<Float>((v[2].colour >> shift) & 0xFFu), static_cast<Float>((v[3].colour >> shift) & 0xFFu));
    out.colour |= static_cast<UInt>(std::clamp(std::lround(channel), 0L, 255L)) << shift;
  }
  return out;
}

// Each call covers columns [column, column_end) and rows [row, row_end) of the grid as one piece,
// which keeps the texture, blend and filter of the quad. A piece is dropped if it is off screen,
// darkened alike if the shade is uniform over it, shaded per corner if it is a single cell, and
// otherwise split in half across its longer side. So a 7 x 1 grid splits into 0..3 and 3..7, with
// a depth of about log2 of the cell count.
void gfxRenderer::shadePieces(const gfxQuad& quad, const ShadeGrid& grid, Int column, Int column_end, Int row,
                              Int row_end) {
  const Float left = static_cast<Float>(column) / static_cast<Float>(grid.columns);
  const Float right = static_cast<Float>(column_end) / static_cast<Float>(grid.columns);
  const Float top = static_cast<Float>(row) / static_cast<Float>(grid.rows);
  const Float bottom = static_cast<Float>(row_end) / static_cast<Float>(grid.rows);
  gfxQuad piece = quad;
  piece.vertices[0] = quadPoint(quad, left, top);
  piece.vertices[1] = quadPoint(quad, right, top);
  piece.vertices[2] = quadPoint(quad, left, bottom);
  piece.vertices[3] = quadPoint(quad, right, bottom);
  const gfxVertex* v = piece.vertices;
  const Vector2 size = m_projection_bottom_right - m_projection_top_left;
  const Vector2& origin = m_projection_top_left;
  const auto [min_x, max_x] = std::minmax({v[0].x, v[1].x, v[2].x, v[3].x});
  const auto [min_y, max_y] = std::minmax({v[0].y, v[1].y, v[2].y, v[3].y});
  // A piece off the screen shows nothing: cutting it further would cost a
  // quad as large as a file may make it its whole area in pieces.
  const auto outside = [](Float low, Float high, Float from, Float extent) {
    // Works in fractions of the screen, and min and max keep a flipped projection working.
    const Float a = (low - from) / extent, b = (high - from) / extent;
    return std::min(a, b) >= 1.0f || std::max(a, b) <= 0.0f;
  };
  if (outside(min_x, max_x, origin.x, size.x) || outside(min_y, max_y, origin.y, size.y)) return;
  Float factor = 1.0f;
  // Where the shade is the same all over, the piece keeps its own colours
  // darkened alike (and a one-colour rectangle stays one).
  if (m_shade->isUniform((min_x - origin.x) / size.x, (min_y - origin.y) / size.y, (max_x - origin.x) / size.x,
                         (max_y - origin.y) / size.y, factor)) {
    for (gfxVertex& corner : piece.vertices) corner.colour = darkened(corner.colour, factor);
    return appendQuad(piece);
  }
  if (column_end - column == 1 && row_end - row == 1) {
    for (gfxVertex& corner : piece.vertices) corner.colour = shadeColour(corner.colour, corner.x, corner.y);
    return appendQuad(piece);
  }
  if (column_end - column >= row_end - row) {
    const Int middle = (column + column_end) / 2;
    shadePieces(quad, grid, column, middle, row, row_end);
    shadePieces(quad, grid, middle, column_end, row, row_end);
  } else {
    const Int middle = (row + row_end) / 2;
    shadePieces(quad, grid, column, column_end, row, middle);
    shadePieces(quad, grid, column, column_end, middle, row_end);
  }
}

// Nothing queued means no state is touched. A batch of 10 quads draws 40 vertices, 60 indices and
// 20 triangles, then the counters advance and the queue empties.
void gfxRenderer::flush() {
  if (m_index_count == 0) return;
  setTexture(m_key_texture ? m_key_texture->getTexture() : nullptr, 0);
  setAlphaBlend(true);
  setBlend(m_key_src, m_key_dst);
  // Every batch is sampled linearly; the filter flag only separates batches.
  setLinearFilter();
  // The format is sent only when the cache differs, which is after a particle run recorded its own
  // format.
  if (m_set_fvf != Fvf::Sprite && m_device) m_device->setVertexShader(Fvf::Sprite);
  m_requested_fvf = m_set_fvf = Fvf::Sprite;
  if (m_device)
    m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, static_cast<UInt>(m_vertex_count),
                                     static_cast<UInt>(m_index_count / 3), m_indices.data(), Format::Index16,
                                     m_vertices.data(), sizeof(gfxVertex));
  m_quads_drawn += m_index_count / 6;
  ++m_draw_calls;
  m_vertex_count = m_index_count = 0;
}

void gfxRenderer::clear(Float r, Float g, Float b, Float a) {
  // Packs the 0..1 channels as ARGB. Only the colour target is cleared.
  const UInt colour = channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
  if (m_device) m_device->clear(0, nullptr, ClearFlag::Target, colour, 1.0f, 0);
}

// Only two cache slots exist, with stage & 1 choosing one, so stage 2 lands on stage 0. Only real
// changes count as switches.
void gfxRenderer::setTexture(cDeviceTexture* texture, Int stage) {
  const Int s = stage & 1;
  if (m_stage_texture[s] == texture) return;
  m_stage_texture[s] = texture;
  if (m_device) m_device->setTexture(static_cast<UInt>(s), texture);
  ++m_texture_switches;
}

// A repeated pair sends nothing. The cache updates even with no device.
void gfxRenderer::setBlend(Int source, Int destination) {
  if (source == m_src_blend && destination == m_dst_blend) return;
  m_src_blend = source;
  m_dst_blend = destination;
  if (!m_device) return;
  m_device->setRenderState(RenderState::SrcBlend, static_cast<UInt>(source));
  m_device->setRenderState(RenderState::DestBlend, static_cast<UInt>(destination));
}

void gfxRenderer::setAlphaBlend(Bool on) {
  if (on == m_alpha_blend) return;
  m_alpha_blend = on;
  if (m_device) m_device->setRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
}

// Records a format set on the device by someone else (the particle adapter), so flush knows to
// restore the sprite format.
void gfxRenderer::setVertexFormat(UInt fvf) { m_requested_fvf = m_set_fvf = fvf; }

// Sent for stage 0 on every call, with no cache.
void gfxRenderer::setLinearFilter() {
  if (!m_device) return;
  m_device->setTextureStageState(0, TextureStageState::MagFilter, TexFilter::Linear);
  m_device->setTextureStageState(0, TextureStageState::MinFilter, TexFilter::Linear);
}

void gfxRenderer::setViewOffset(Float x, Float y) {
  m_offset_x = x;
  m_offset_y = y;
}

void gfxRenderer::getViewOffset(Float& x, Float& y) const {
  x = m_offset_x;
  y = m_offset_y;
}

void gfxRenderer::setZoom(Float zoom) { m_zoom = zoom; }

// The projection is rebuilt only when the offset or zoom has changed, or after a size change. It
// spans the screen divided by the zoom from the offset: zoom 2 at (100, 50) on 960 x 640 gives
// (100, 50) to (580, 370).
void gfxRenderer::applyView() {
  if (m_view_applied && m_zoom == m_applied_zoom && m_offset_x == m_applied_x && m_offset_y == m_applied_y) return;
  m_view_applied = true;
  m_applied_x = m_offset_x;
  m_applied_y = m_offset_y;
  m_applied_zoom = m_zoom;
  setProjection(Vector2(m_offset_x, m_offset_y), Vector2(m_offset_x + g_screen_width / m_zoom,
                                                         m_offset_y + g_screen_height / m_zoom));
}

// Both queues are drawn before the change, under the projection they were built for.
void gfxRenderer::setProjection(const Vector2& topLeft, const Vector2& bottomRight) {
  flush();
  flushParticles();
  applyProjection(topLeft, bottomRight);
}

// Clips with the stencil. Each rectangle gets a fresh reference value written into the stencil
// over it, and drawing passes only where the stencil equals that value. Once the reference passes
// kLastStencilRef, the whole stencil is cleared to 0 and counting restarts at 1, so old rectangles
// no longer match. A null rectangle turns clipping off.
void gfxRenderer::setClipRect(const Rect* r) {
  // Particles queued before the clip belong outside it.
  flushParticles();
  if (!m_device) return;
  if (!r) {
    m_device->setRenderState(RenderState::StencilEnable, 0);
    return;
  }
  m_device->setRenderState(RenderState::StencilEnable, 1);
  if (m_stencil_ref > kLastStencilRef) {
    m_device->clear(0, nullptr, ClearFlag::Stencil, 0, 1.0f, 0);
    m_stencil_ref = 1;
  }
  // Converts virtual units to back-buffer pixels: with a 1920-wide back buffer for a 960 screen,
  // sx is 2 and left 10 becomes 20.
  const Float sx = g_screen_width > 0 ? static_cast<Float>(m_device->getBackBufferWidth()) / g_screen_width : 1.0f;
  const Float sy = g_screen_height > 0 ? static_cast<Float>(m_device->getBackBufferHeight()) / g_screen_height : 1.0f;
  const PixelRect rect{saturateToInt(r->left * sx), saturateToInt(r->top * sy), saturateToInt(r->right * sx),
                       saturateToInt(r->bottom * sy)};
  m_device->clear(1, &rect, ClearFlag::Stencil, 0, 1.0f, m_stencil_ref);
  m_device->setRenderState(RenderState::StencilRef, m_stencil_ref);
  m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
  m_device->setRenderState(RenderState::StencilPass, StencilOp::Keep);
  ++m_stencil_ref;
}

void gfxRenderer::flushParticles() {
  // The kit's flush draws through the adapter, which may call back here.
  if (!s_particle_flush || m_in_particle_flush) return;
  m_in_particle_flush = true;
  s_particle_flush();
  m_in_particle_flush = false;
}

// Bottom is passed as bottomRight.y and top as topLeft.y, so with 0..640 the y values grow down
// the screen.
void gfxRenderer::applyProjection(const Vector2& topLeft, const Vector2& bottomRight) {
  m_projection_top_left = topLeft;
  m_projection_bottom_right = bottomRight;
  m_has_projection = true;
  if (!m_device) return;
  Matrix projection;
  matrixOrthoOffCenterLH(&projection, topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, kNearPlane, kFarPlane);
  m_device->setTransform(TransformState::Projection, &projection);
}

// Sends the cached state to the device as the cache records it, so both agree at the start of each
// frame. Clipping is switched off, stage 1 colour is disabled, and the vertex format is marked
// unknown so the next flush sets it.
void gfxRenderer::reapplyDeviceState() {
  if (!m_device) return;
  m_device->setRenderState(RenderState::Lighting, 0);
  m_device->setRenderState(RenderState::CullMode, Cull::None);
  m_device->setRenderState(RenderState::StencilEnable, 0);
  m_device->setRenderState(RenderState::AlphaBlendEnable, m_alpha_blend ? 1 : 0);
  if (m_src_blend >= 0) {
    m_device->setRenderState(RenderState::SrcBlend, static_cast<UInt>(m_src_blend));
    m_device->setRenderState(RenderState::DestBlend, static_cast<UInt>(m_dst_blend));
  }
  for (UInt stage = 0; stage < 2; ++stage) m_device->setTexture(stage, m_stage_texture[stage]);
  m_device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
  m_set_fvf = m_requested_fvf = 0;
  if (m_has_projection) applyProjection(m_projection_top_left, m_projection_bottom_right);
}

// Counts frames each call, and once at least a second has passed since the last update it divides:
// 61 frames in 1.02 s gives about 59.8.
void gfxRenderer::updateFps() {
  Engine::iTime* time = Engine::iTime::instance();
  if (!time) return;
  ++m_fps_frames;
  const Float now = time->getTime();
  const Float elapsed = now - m_fps_time;
  if (elapsed < 1.0f) return;
  m_fps_time = now;
  m_fps = m_fps_frames / elapsed;
  m_fps_frames = 0;
}

// The counters shown are those of the frame so far; the text itself is drawn by the flush that
// follows in endFrame.
void gfxRenderer::printStatistics() {
  m_developer->printText(4.0f, 4.0f, "FPS %.1f  quads %d  switches %d  calls %d", static_cast<Double>(m_fps),
                         m_quads_drawn, m_texture_switches, m_draw_calls);
}
