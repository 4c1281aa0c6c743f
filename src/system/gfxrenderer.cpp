#include "system/gfxrenderer.h"

#include <algorithm>

#include "core/timer.h"
#include "graphics/cgraphics.h"
#include "log/log.h"
#include "resource/texture.h"
#include "settings/constants.h"
#include "system/gfxdevelopermode.h"
#include "system/platformdevice.h"

using namespace Platform::Gfx;

Int g_screen_width = 960;
Int g_screen_height = 640;
Bool g_screen_size_changed = false;

namespace {

std::unique_ptr<gfxRenderer> s_renderer;
gfxRenderer::FlushHook s_particle_flush = nullptr;

constexpr Float kNearPlane = -8000.0f;
constexpr Float kFarPlane = 8000.0f;

UInt channelByte(Float c) { return static_cast<UInt>(static_cast<Int>(c * 255.0f)) & 0xFFu; }

}  // namespace

gfxRenderer* gfxRenderer::instance() {
  if (!s_renderer) s_renderer.reset(new gfxRenderer());
  return s_renderer.get();
}

void gfxRenderer::destroyInstance() { s_renderer.reset(); }

void gfxRenderer::setParticleFlushHook(FlushHook hook) { s_particle_flush = hook; }

gfxRenderer::gfxRenderer() : m_developer(std::make_unique<gfxDeveloperMode>()) {
  auto* graphics = dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  if (graphics && graphics->m_device) m_device = std::make_unique<cPlatformDevice>(graphics->m_device);
}

gfxRenderer::~gfxRenderer() = default;

void gfxRenderer::setDevice(std::unique_ptr<iRenderDevice> device) {
  m_device = std::move(device);
  m_stage_texture[0] = m_stage_texture[1] = nullptr;
  m_src_blend = m_dst_blend = -1;
  m_alpha_blend = false;
  m_set_fvf = m_requested_fvf = 0;
}

Bool gfxRenderer::init(Int reserveCount, Int width, Int height) {
  // The count comes from the user's settings file.
  m_reserve = std::clamp(reserveCount, kMinReserve, kMaxReserve);
  if (m_reserve != reserveCount)
    Engine::logMessage("(WW) sys/settings.xml: graphics/reserve_sprite_count %d is out of range; using %d.",
                       reserveCount, m_reserve);
  m_vertices.assign(static_cast<std::size_t>(4 * m_reserve), gfxVertex());
  m_indices.resize(static_cast<std::size_t>(6 * m_reserve));
  for (Int k = 0; k < m_reserve; ++k) {
    const UInt16 first = static_cast<UInt16>(4 * k);
    const UInt16 corners[6] = {0, 1, 2, 1, 2, 3};
    for (Int i = 0; i < 6; ++i) m_indices[static_cast<std::size_t>(6 * k + i)] = static_cast<UInt16>(first + corners[i]);
  }
  m_vertex_count = m_index_count = 0;
  if (width != -1) g_screen_width = width;
  if (height != -1) g_screen_height = height;
  if (m_device) {
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, Cull::None);
  }
  setAlphaBlend(true);
  setBlend(Blend::SrcAlpha, Blend::InvSrcAlpha);
  applyProjection(Vector2(0.0f, 0.0f),
                  Vector2(static_cast<Float>(g_screen_width), static_cast<Float>(g_screen_height)));
  clear(0.0f, 0.0f, 0.0f, 1.0f);
  m_developer->setEnabled(true);
  if (Engine::iConstants* constants = Engine::iConstants::instance())
    constants->getBool("graphics", "show_fps", m_show_statistics, false);
  return true;
}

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
      m_view_applied = false;
    }
  }
  if (m_device) m_device->beginScene();
  reapplyDeviceState();
  // On screens wider than the layouts nothing of an earlier frame may show.
  clear(0.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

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

void gfxRenderer::addQuad(const gfxQuad& quad) {
  if (m_reserve == 0) return;
  flushParticles();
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

void gfxRenderer::flush() {
  if (m_index_count == 0) return;
  setTexture(m_key_texture ? m_key_texture->getTexture() : nullptr, 0);
  setAlphaBlend(true);
  setBlend(m_key_src, m_key_dst);
  // Every batch is sampled linearly; the filter flag only separates batches.
  setLinearFilter();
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
  const UInt colour = channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
  if (m_device) m_device->clear(0, nullptr, ClearFlag::Target, colour, 1.0f, 0);
}

void gfxRenderer::setTexture(cDeviceTexture* texture, Int stage) {
  const Int s = stage & 1;
  if (m_stage_texture[s] == texture) return;
  m_stage_texture[s] = texture;
  if (m_device) m_device->setTexture(static_cast<UInt>(s), texture);
  ++m_texture_switches;
}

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

void gfxRenderer::setVertexFormat(UInt fvf) { m_requested_fvf = m_set_fvf = fvf; }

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

void gfxRenderer::applyView() {
  if (m_view_applied && m_zoom == m_applied_zoom && m_offset_x == m_applied_x && m_offset_y == m_applied_y) return;
  m_view_applied = true;
  m_applied_x = m_offset_x;
  m_applied_y = m_offset_y;
  m_applied_zoom = m_zoom;
  setProjection(Vector2(m_offset_x, m_offset_y), Vector2(m_offset_x + g_screen_width / m_zoom,
                                                         m_offset_y + g_screen_height / m_zoom));
}

void gfxRenderer::setProjection(const Vector2& topLeft, const Vector2& bottomRight) {
  flush();
  flushParticles();
  applyProjection(topLeft, bottomRight);
}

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
  const Float sx = g_screen_width > 0 ? static_cast<Float>(m_device->getBackBufferWidth()) / g_screen_width : 1.0f;
  const Float sy = g_screen_height > 0 ? static_cast<Float>(m_device->getBackBufferHeight()) / g_screen_height : 1.0f;
  const PixelRect rect{static_cast<Int>(r->left * sx), static_cast<Int>(r->top * sy), static_cast<Int>(r->right * sx),
                       static_cast<Int>(r->bottom * sy)};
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

void gfxRenderer::applyProjection(const Vector2& topLeft, const Vector2& bottomRight) {
  m_projection_top_left = topLeft;
  m_projection_bottom_right = bottomRight;
  m_has_projection = true;
  if (!m_device) return;
  Matrix projection;
  matrixOrthoOffCenterLH(&projection, topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, kNearPlane, kFarPlane);
  m_device->setTransform(TransformState::Projection, &projection);
}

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

void gfxRenderer::printStatistics() {
  m_developer->printText(4.0f, 4.0f, "FPS %.1f  quads %d  switches %d  calls %d", static_cast<Double>(m_fps),
                         m_quads_drawn, m_texture_switches, m_draw_calls);
}
