// Frames: opening, ending and presenting them, the lost device, mode changes
// and the service's own device objects (sprite buffers, letterbox, font).
#include <algorithm>
#include <cstring>

#include "core/platform.h"
#include "core/timer.h"
#include "graphics/cgraphics.h"
#include "log/log.h"
#include "platform/gfx/display.h"

namespace Engine {

using namespace Platform::Gfx;

void cGraphics::reserveSprites(UInt count) {
  // Any open frame is closed first, since its buffers are locked.
  unlockSpriteBuffers();
  if (m_sprite_index_buffer) m_sprite_index_buffer->release();
  if (m_sprite_vertex_buffer) m_sprite_vertex_buffer->release();
  m_sprite_index_buffer = nullptr;
  m_sprite_vertex_buffer = nullptr;
  count = std::clamp<UInt>(count, 1, kMaxReservedSprites);
  // 4 vertices and 6 16-bit indices per sprite: 1000 sprites take 12000 bytes of indices and 4000
  // vertices.
  m_index_capacity = 6 * count;
  m_vertex_capacity = 4 * count;
  const UInt usage = Usage::Dynamic | Usage::WriteOnly;
  // The default pool is tried first, the managed pool on failure.
  if (failed(m_device->createIndexBuffer(m_index_capacity * 2, usage, Format::Index16, Pool::Default,
                                         &m_sprite_index_buffer)))
    m_device->createIndexBuffer(m_index_capacity * 2, usage, Format::Index16, Pool::Managed, &m_sprite_index_buffer);
  if (failed(m_device->createVertexBuffer(m_vertex_capacity * sizeof(SpriteVertex), usage, Fvf::Sprite, Pool::Default,
                                          &m_sprite_vertex_buffer)))
    m_device->createVertexBuffer(m_vertex_capacity * sizeof(SpriteVertex), usage, Fvf::Sprite, Pool::Managed,
                                 &m_sprite_vertex_buffer);
  m_reserve_sprite_count = count;
}

void cGraphics::buildLetterbox() {
  // Built once per device; releaseDeviceObjects clears the pointer so a reset builds it again.
  if (m_letterbox_buffer) return;
  if (failed(createVertexBuffer(12, sizeof(SpriteVertex), Fvf::Sprite, &m_letterbox_buffer, Pool::Default))) return;
  const Float ox = m_fit_offset[0], oy = m_fit_offset[1];
  const Float fw = static_cast<Float>(m_fit_size[0]), fh = static_cast<Float>(m_fit_size[1]);
  const Float w = static_cast<Float>(m_display_mode.width), h = static_cast<Float>(m_display_mode.height);
  Float bar[6][2];
  Float dx = 0.0f, dy = 0.0f;
  // Two opaque black bars of two triangles each, in display pixels. With offset 240 on 1920 x 1080
  // the left bar spans x 0 to 240 and its copy moves by 1440 + 240 to span 1680 to 1920; otherwise
  // the bars lie above and below. On an exactly 4:3 display the bars have no area.
  if (ox > 0.0f) {
    const Float b[6][2] = {{0, 0}, {ox, oy}, {ox, h}, {0, 0}, {ox, h}, {0, h}};
    std::memcpy(bar, b, sizeof(bar));
    dx = fw + ox;
  } else {
    const Float b[6][2] = {{0, 0}, {w, 0}, {w, oy}, {0, 0}, {w, oy}, {0, oy}};
    std::memcpy(bar, b, sizeof(bar));
    dy = fh + oy;
  }
  SpriteVertex* v = nullptr;
  if (failed(m_letterbox_buffer->lock(0, 0, reinterpret_cast<void**>(&v), Lock::Discard))) return;
  for (Int i = 0; i < 12; ++i) {
    const Float* p = bar[i % 6];
    v[i] = SpriteVertex{p[0] + (i >= 6 ? dx : 0.0f), p[1] + (i >= 6 ? dy : 0.0f), 0.0f, 0xFF000000u, 0.0f, 0.0f};
  }
  m_letterbox_buffer->unlock();
}

void cGraphics::createDebugFont() {
  // Made only when text appears, at height 16.
  if (!m_debug_font) cStatsFont::create(m_device, 16, true, &m_debug_font);
}

void cGraphics::releaseDebugFont() {
  if (m_debug_font) m_debug_font->release();
  m_debug_font = nullptr;
}

void cGraphics::unlockSpriteBuffers() {
  // m_frame_open is set exactly while both sprite buffers are locked, so outside a frame, or on a
  // second call, this does nothing.
  if (!m_frame_open) return;
  m_sprite_index_buffer->unlock();
  m_sprite_vertex_buffer->unlock();
  m_locked_indices = nullptr;
  m_locked_vertices = nullptr;
  m_frame_open = false;
}

// Each pointer is nulled so buildLetterbox, reserveSprites and createDebugFont make the objects
// again.
void cGraphics::releaseDeviceObjects() {
  unlockSpriteBuffers();
  for (cDeviceObject** object : {reinterpret_cast<cDeviceObject**>(&m_letterbox_buffer),
                                 reinterpret_cast<cDeviceObject**>(&m_sprite_index_buffer),
                                 reinterpret_cast<cDeviceObject**>(&m_sprite_vertex_buffer)}) {
    if (*object) (*object)->release();
    *object = nullptr;
  }
  releaseDebugFont();
}

// Device objects are released before the reset and made again after it. The display mode is
// applied again before each attempt, 100 ms apart, up to kMaxResetAttempts; on the last failure
// the error is reported and no objects are made again.
void cGraphics::resetDevice() {
  releaseDeviceObjects();
  applyDisplayMode();
  Int attempts = 1;
  Result r = m_device->reset(m_present_params);
  while (failed(r)) {
    if (attempts >= kMaxResetAttempts) {
      reportDirectXError(r, "m_device->Reset(&m_present_params)");
      reportFatalError("The graphics device could not be reset.", r);
      return;
    }
    sleepMs(100);
    applyDisplayMode();
    r = m_device->reset(m_present_params);
    ++attempts;
  }
  // setupDeviceState also rebuilds the letterbox in full screen; the font returns when text next
  // appears.
  setupDeviceState();
  reserveSprites(m_reserve_sprite_count);
  m_mode_change_requested = false;
  if (m_hwnd) {
    m_hwnd->restore();
    showWindow(m_hwnd->getSdlWindow());
  }
}

Bool cGraphics::handlePresentResult(Result result) {
  // Only a lost device is handled; any other result counts as presented.
  if (result != Err::DeviceLost) return true;
  // A lost device not yet resettable skips the frame; one ready to reset is reset at once.
  if (m_device->testCooperativeLevel() != Err::DeviceNotReset) {
    // The device cannot be reset yet: wait a little and skip the frame.
    sleepMs(10);
    return false;
  }
  resetDevice();
  return true;
}

void cGraphics::present() {
  const Result r = m_device->present();
  ++m_present_count;
  // Marked presented even when the device was lost, so beginFrame does not present the same frame
  // again.
  m_frame_presented = true;
  if (!handlePresentResult(r)) return;
  // A pending mode change runs here only when windowed or when the window fits; the request is
  // cleared either way.
  if (m_mode_change_requested && (!m_fullscreen || canFitWindow())) resetDevice();
  m_mode_change_requested = false;
}

void cGraphics::beginFrame() {
  // When endFrame was not followed by present, the frame is presented here; a device still not
  // resettable returns with no open frame, and that frame's quads are dropped.
  if (!m_frame_presented) {
    const Result r = m_device->present();
    ++m_present_count;
    if (!handlePresentResult(r)) return;
    m_frame_presented = true;
  }
  // Unlike present, a request that cannot be applied yet stays pending.
  if (m_mode_change_requested && (!m_fullscreen || canFitWindow())) resetDevice();
  if (m_frame_open) return;
  // Both buffers are locked whole with Discard; if either lock fails the frame stays closed.
  if (failed(m_sprite_index_buffer->lock(0, m_index_capacity * 2, reinterpret_cast<void**>(&m_locked_indices),
                                         Lock::Discard)) ||
      failed(m_sprite_vertex_buffer->lock(0, m_vertex_capacity * sizeof(SpriteVertex),
                                          reinterpret_cast<void**>(&m_locked_vertices), Lock::Discard)))
    return;
  m_frame_vertex_count = 0;
  m_frame_index_count = 0;
  m_batches.clear();
  m_current_batch = RenderBatch();
  m_frame_open = true;
  if (iTime* time = iTime::instance()) {
    const Float t = time->getTime();
    // Resampled once more than 0.2 s have passed: 12 frames counted over 0.25 s give 48.
    if (t - m_fps_sample_time > 0.2f) {
      m_fps = m_fps_frame_count / (t - m_fps_sample_time);
      m_fps_sample_time = t;
      m_fps_frame_count = 0;
    } else {
      ++m_fps_frame_count;
    }
  }
}

void cGraphics::endFrame() {
  if (!m_frame_open) return;
  unlockSpriteBuffers();
  // The last batch is added only if it holds triangles or a mesh.
  if (m_current_batch.triangleCount > 0 || m_current_batch.mesh) m_batches.push_back(m_current_batch);
  // Black replaces the background while triangles are counted; stencil is cleared to 0, so
  // stencil-test batches draw nothing until a stencil-write batch marks pixels.
  m_device->clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil,
                  m_show_triangles ? 0xFF000000u : m_back_color, 0.0f, 0);
  m_device->beginScene();
  flushBatches();
  setRenderState(RenderState::StencilEnable, 0);
  // The bars are drawn after every batch, covering anything drawn past the fit.
  if (m_fullscreen && m_letterbox_buffer) {
    setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    m_device->setVertexShader(Fvf::Sprite);
    m_device->setTexture(0, nullptr);
    m_device->setStreamSource(0, m_letterbox_buffer, sizeof(SpriteVertex));
    m_device->drawPrimitive(PrimitiveType::TriangleList, 0, 4);
  }
  // Read before the triangle count is reset, so the overlay shows this frame's count.
  addDebugText(buildStatistics());
  m_triangle_count = 0;
  // The font is made when there is text to print, not at start-up: most
  // frames print none.
  if (m_debug_text.find_first_not_of(L'\n') != WString::npos) createDebugFont();
  if (m_debug_font) {
    // The text box is the virtual screen's rectangle at the origin, set in applyDisplayMode.
    const PixelRect rect{static_cast<Int>(m_debug_rect.left), static_cast<Int>(m_debug_rect.top),
                         static_cast<Int>(m_debug_rect.right), static_cast<Int>(m_debug_rect.bottom)};
    m_debug_font->drawText(m_debug_text.c_str(), static_cast<Int>(m_debug_text.size()), &rect, 0, m_sys_font_color);
  }
  m_debug_text.clear();
  m_device->setStreamSource(0, nullptr, 0);
  m_device->setIndices(nullptr, 0);
  m_device->endScene();
  // Left false so that, if present is not called, the next beginFrame presents this frame.
  m_frame_presented = false;
  m_frame_vertex_count = 0;
  m_frame_index_count = 0;
}

}  // namespace Engine
