// The device: creation on the SDL window's GL context, the back buffer, the
// frame calls, Clear, Reset, and the state that callers set and read back.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>

#include "device_state.h"
#include "gl_formats.h"
#include "log/log.h"
#include "platform/gfx/device.h"
#include "surface_size.h"

namespace Platform::Gfx {

namespace {

void identity(Matrix& m) {
  m = Matrix();
  for (Int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
}

}  // namespace

// Only stores its arguments and creates no GL object; the back buffer comes later from
// createBackBuffer.
cDevice::cDevice(SDL_Window* window, void* context, const PresentParameters& params)
    : m_window(window), m_context(context), m_params(params), m_state(std::make_unique<DeviceState>()) {}

// The context is made current first so every delete below reaches this device's objects, and it is
// deleted only after all of them. Emptying the slots, the stream and the indices drops the
// device's references; a texture still registered keeps its object but loses its GL name and its
// device pointer.
cDevice::~cDevice() {
  makeCurrent();
  for (UInt s = 0; s < kStageCount; ++s) setTexture(s, nullptr);
  setStreamSource(0, nullptr, 0);
  setIndices(nullptr, 0);
  for (cDeviceTexture* t : m_state->textures) {
    const GLuint name = t->m_gl_name;
    glDeleteTextures(1, &name);
    t->m_device = nullptr;
  }
  if (m_white_texture) {
    const GLuint name = m_white_texture;
    glDeleteTextures(1, &name);
  }
  releaseFrameFence();
  releaseBackBuffer();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

// The device deletes itself, so no pointer to it may be used after this call.
UInt cDevice::release() {
  delete this;
  return 0;
}

void cDevice::makeCurrent() {
  if (SDL_GL_GetCurrentContext() != m_context) SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
}

Bool cDevice::windowMatchesBackBuffer() {
  makeCurrent();
  // Asking GLX for the surface's size is a round trip to the X server, and
  // right after a swap it waits for the server to take the frame. SDL hears
  // of every change of the window's size, so the surface is asked again only
  // when SDL's size changed; frames drawn off-screen refresh it at present.
  Int sdl_w = 0, sdl_h = 0;
  SDL_GL_GetDrawableSize(m_window, &sdl_w, &sdl_h);
  if (!m_surface.known || sdl_w != m_surface.sdl_width || sdl_h != m_surface.sdl_height)
    refreshSurfaceSize(sdl_w, sdl_h);
  // The result sets m_direct: only a surface exactly the back buffer's size is drawn to directly.
  return m_surface.width == static_cast<Int>(m_params.backBufferWidth) &&
         m_surface.height == static_cast<Int>(m_params.backBufferHeight);
}

// Storing the SDL size the surface was measured at is what lets windowMatchesBackBuffer skip
// asking again until SDL reports a change.
void cDevice::refreshSurfaceSize(Int sdl_width, Int sdl_height) {
  currentSurfaceSize(m_window, m_surface.width, m_surface.height);
  m_surface.sdl_width = sdl_width;
  m_surface.sdl_height = sdl_height;
  m_surface.known = true;
}

// A zero width or height fails before any buffer is made. Forgetting the last frame's depth use
// lets the first frame start on the window when its size matches.
Bool cDevice::createBackBuffer() {
  releaseBackBuffer();
  m_surface.known = false;
  if (m_params.backBufferWidth == 0 || m_params.backBufferHeight == 0) return false;
  m_frame_used_depth = false;
  m_last_used_depth = false;
  return startFrameTarget();
}

Bool cDevice::startFrameTarget() {
  // Depth and stencil are made for a frame only when one of its draws or
  // clears needs them; a frame after such a frame starts off-screen with
  // them at once, so a screen that clips every frame pays no copy.
  const Bool depth = m_reference_path || m_last_used_depth;
  // For example, an 800x600 back buffer in a 1024x768 window is drawn off-screen and scaled at
  // present; in an 800x600 window it is drawn directly unless depth is wanted.
  m_direct = !depth && windowMatchesBackBuffer();
  if (!m_direct && !makeOffscreen(depth)) return false;
  bindBackBuffer();
  return true;
}

Bool cDevice::makeOffscreen(Bool with_depth_stencil) {
  // Binding the framebuffer here bypasses bindBackBuffer's cache, so the cache is invalidated to
  // force the next bind.
  m_bound_target = ~0u;
  const GLsizei w = static_cast<GLsizei>(m_params.backBufferWidth);
  const GLsizei h = static_cast<GLsizei>(m_params.backBufferHeight);
  // The colour buffer and framebuffer are made once and kept until releaseBackBuffer; a
  // depth-stencil buffer is added only when asked for.
  if (!m_fbo) {
    GLuint names[2] = {0, 0};
    glGenRenderbuffers(1, names);
    m_color_rb = names[0];
    glBindRenderbuffer(GL_RENDERBUFFER, m_color_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
    glGenFramebuffers(1, &names[1]);
    m_fbo = names[1];
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color_rb);
  }
  if (with_depth_stencil && !m_depth_rb) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    m_depth_rb = name;
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth_rb);
    // A new depth-stencil buffer starts as a cleared one would: depth 0,
    // stencil 0 (what the back buffer held before it was first cleared).
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepth(0.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The scissor, masks and clear values were changed here, so the next draw sets its render
    // state again.
    m_state->dirty_render = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void cDevice::needDepthStencil() {
  // Recorded so present passes it to m_last_used_depth and the next frame starts off-screen with
  // depth at once.
  m_frame_used_depth = true;
  if (!m_direct && m_depth_rb) return;
  if (m_direct) {
    // The frame so far moves from the window into the off-screen buffer.
    makeOffscreen(true);
    const GLint w = static_cast<GLint>(m_params.backBufferWidth), h = static_cast<GLint>(m_params.backBufferHeight);
    // What was drawn so far is read from the window's back buffer so none of it is lost when
    // drawing moves off-screen.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_direct = false;
  } else {
    makeOffscreen(true);
  }
  if (m_pending_clear.flags) {
    // The pending clear is copied and reset before it runs, so it is applied once, on the buffer
    // just made.
    const PendingClear pending = m_pending_clear;
    m_pending_clear = PendingClear();
    clearDepthStencil(pending.flags, pending.z, pending.stencil, 0, nullptr);
  }
  bindBackBuffer();
}

void cDevice::releaseBackBuffer() {
  // The next bindBackBuffer must bind again, since the framebuffer it cached is about to be
  // deleted.
  m_bound_target = ~0u;
  if (m_fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint fbo = m_fbo;
    glDeleteFramebuffers(1, &fbo);
  }
  for (const UInt name : {m_color_rb, m_depth_rb})
    if (name) {
      const GLuint rb = name;
      glDeleteRenderbuffers(1, &rb);
    }
  m_fbo = m_color_rb = m_depth_rb = 0;
  // A recorded clear belongs to buffers now gone, so it is dropped.
  m_pending_clear = PendingClear();
}

void cDevice::bindBackBuffer() {
  makeCurrent();
  const UInt target = m_direct ? 0 : m_fbo;
  // Binding is skipped while the target is unchanged; ~0u in m_bound_target forces a rebind, and
  // with it the viewport.
  if (target == m_bound_target) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (m_direct) {
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
  }
  glViewport(0, 0, static_cast<GLsizei>(m_params.backBufferWidth), static_cast<GLsizei>(m_params.backBufferHeight));
  m_bound_target = target;
}

void cDevice::setReferencePath(Bool on) {
  m_reference_path = on;
  // Depth history is forgotten and the target is chosen again at once.
  m_frame_used_depth = m_last_used_depth = false;
  startFrameTarget();
}

void cDevice::restoreDefaultState() {
  DeviceState& s = *m_state;
  UInt* r = s.render;
  // Depth testing starts on only when the parameters ask for an automatic depth-stencil buffer.
  r[RenderState::ZEnable] = m_params.enableAutoDepthStencil ? 1 : 0;
  r[RenderState::FillMode] = Fill::Solid;
  r[RenderState::ZWriteEnable] = 1;
  r[RenderState::AlphaTestEnable] = 0;
  r[RenderState::SrcBlend] = Blend::One;
  r[RenderState::DestBlend] = Blend::Zero;
  r[RenderState::CullMode] = Cull::Ccw;
  r[RenderState::ZFunc] = Cmp::LessEqual;
  r[RenderState::AlphaRef] = 0;
  r[RenderState::AlphaFunc] = Cmp::Always;
  r[RenderState::DitherEnable] = 0;
  r[RenderState::AlphaBlendEnable] = 0;
  r[RenderState::StencilEnable] = 0;
  r[RenderState::StencilFail] = StencilOp::Keep;
  r[RenderState::StencilZFail] = StencilOp::Keep;
  r[RenderState::StencilPass] = StencilOp::Keep;
  r[RenderState::StencilFunc] = Cmp::Always;
  r[RenderState::StencilRef] = 0;
  r[RenderState::StencilMask] = 0xFFFFFFFFu;
  r[RenderState::StencilWriteMask] = 0xFFFFFFFFu;
  r[RenderState::TextureFactor] = 0xFFFFFFFFu;
  r[RenderState::Lighting] = 1;
  r[RenderState::Ambient] = 0;
  r[RenderState::ColorVertex] = 1;
  r[RenderState::NormalizeNormals] = 0;
  r[RenderState::VertexBlend] = VertexBlendMode::Disable;
  r[RenderState::IndexedVertexBlendEnable] = 0;
  r[RenderState::BlendOp] = BlendOp::Add;
  r[RenderState::ColorWriteEnable] = 0xF;
  for (UInt stage = 0; stage < kStageCount; ++stage) {
    UInt* t = s.stage[stage];
    t[TextureStageState::ColorOp] = stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
    t[TextureStageState::ColorArg1] = TextureArg::Texture;
    t[TextureStageState::ColorArg2] = TextureArg::Current;
    t[TextureStageState::AlphaOp] = stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
    t[TextureStageState::AlphaArg1] = TextureArg::Texture;
    t[TextureStageState::AlphaArg2] = TextureArg::Current;
    t[TextureStageState::TexCoordIndex] = stage;
    t[TextureStageState::AddressU] = TexAddress::Wrap;
    t[TextureStageState::AddressV] = TexAddress::Wrap;
    t[TextureStageState::MagFilter] = TexFilter::Point;
    t[TextureStageState::MinFilter] = TexFilter::Point;
    t[TextureStageState::MipFilter] = TexFilter::None;
    t[TextureStageState::MaxAnisotropy] = 1;
    // Clearing each slot releases the texture it held.
    setTexture(stage, nullptr);
  }
  for (Matrix& m : s.world) identity(m);
  ++s.transform_changes;
  identity(s.view);
  identity(s.projection);
  s.material = Material();
  s.lights.clear();
  s.light_enabled.clear();
  s.vertex_shader = 0;
  setStreamSource(0, nullptr, 0);
  setIndices(nullptr, 0);
  // Every group is marked dirty so the next draw applies the whole default state.
  s.dirty_render = s.dirty_stage = s.dirty_transform = s.dirty_lights = true;
}

Result cDevice::testCooperativeLevel() const {
  switch (m_loss) {
    case LossState::Lost:
      return Err::DeviceLost;
    case LossState::NotReset:
      return Err::DeviceNotReset;
    default:
      return Err::Ok;
  }
}

Result cDevice::reset(const PresentParameters& params) {
  // A lost device cannot be reset. Each pending forced failure is used up by one call, which
  // returns InvalidCall and changes nothing.
  if (m_loss == LossState::Lost) return Err::DeviceLost;
  if (m_failing_resets > 0) {
    --m_failing_resets;
    return Err::InvalidCall;
  }
  makeCurrent();
  m_params = params;
  // The new parameters are kept even when the buffer cannot be made; the loss state then stays as
  // it was.
  if (!createBackBuffer()) return Err::NotAvailable;
  restoreDefaultState();
  m_in_scene = false;
  m_loss = LossState::None;
  return Err::Ok;
}

Result cDevice::present() {
  if (m_loss != LossState::None) return Err::DeviceLost;
  makeCurrent();
  // The read and draw framebuffers are bound directly below, so the cached binding is no longer
  // true.
  m_bound_target = ~0u;
  if (!m_direct) {
    Int sdl_w = 0, sdl_h = 0;
    SDL_GL_GetDrawableSize(m_window, &sdl_w, &sdl_h);
    // Off-screen frames measure the surface on every present, which keeps
    // windowMatchesBackBuffer's cached size current.
    refreshSurfaceSize(sdl_w, sdl_h);
    const Int window_w = m_surface.width, window_h = m_surface.height;
    const Int w = static_cast<Int>(m_params.backBufferWidth);
    const Int h = static_cast<Int>(m_params.backBufferHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    const Bool same = window_w == w && window_h == h;
    // Equal sizes copy pixel for pixel; otherwise the frame is scaled with filtering, e.g. 640x480
    // into a 1280x960 window.
    glBlitFramebuffer(0, 0, w, h, 0, 0, window_w, window_h, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  }
  SDL_GL_SwapWindow(m_window);
  throttleFrames();
  // This frame's depth use decides whether the next frame starts off-screen with depth.
  m_last_used_depth = m_frame_used_depth;
  m_frame_used_depth = false;
  startFrameTarget();
  return Err::Ok;
}

void cDevice::throttleFrames() {
  // A swap need not wait for the frame (an off-screen surface's swap does
  // nothing), and a software rasteriser's threads then fall behind the
  // frames the program queues: each queued frame keeps its commands, and
  // the driver's memory grew by about 100 MB a mission. Waiting for the
  // frame before the last keeps one frame in flight, as a GPU's swap does.
  const GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The flush sends the new fence to the GPU before the wait on the previous frame's fence, so one
  // frame stays queued.
  glFlush();
  releaseFrameFence();
  m_frame_fence = frame;
}

void cDevice::releaseFrameFence() {
  if (!m_frame_fence) return;
  // The wait is bounded at 2,000,000,000 ns, two seconds, and the fence is deleted whether or not
  // it signalled.
  constexpr GLuint64 kWaitNs = 2'000'000'000;
  const GLsync fence = static_cast<GLsync>(m_frame_fence);
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
  glDeleteSync(fence);
  m_frame_fence = nullptr;
}

Result cDevice::beginScene() {
  // A second beginScene without endScene, or an endScene without beginScene, gives InvalidCall.
  if (m_in_scene) return Err::InvalidCall;
  m_in_scene = true;
  bindBackBuffer();
  return Err::Ok;
}

Result cDevice::endScene() {
  if (!m_in_scene) return Err::InvalidCall;
  m_in_scene = false;
  return Err::Ok;
}

Result cDevice::clear(UInt count, const PixelRect* rects, UInt flags, UInt argb, Float z, UInt stencil) {
  const UInt depth_flags = flags & (ClearFlag::ZBuffer | ClearFlag::Stencil);
  if ((flags & ClearFlag::Target) == 0 && depth_flags == 0) return Err::InvalidCall;
  bindBackBuffer();
  const Bool whole = count == 0 || !rects;
  // If the off-screen buffer has depth, it is cleared now; a whole clear with no depth buffer is
  // recorded for later; a partial clear makes the buffer first, since recording could not keep
  // which rectangles were cleared.
  if (depth_flags) {
    if (!m_direct && m_depth_rb)
      clearDepthStencil(depth_flags, z, stencil, whole ? 0 : count, rects);
    else if (whole)
      recordDepthStencilClear(depth_flags, z, stencil);
    else {
      needDepthStencil();
      clearDepthStencil(depth_flags, z, stencil, count, rects);
    }
  }
  if (flags & ClearFlag::Target) {
    // ARGB is split into floats: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255, about
    // 0.502.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    clearRects(GL_COLOR_BUFFER_BIT, whole ? 0 : count, rects);
  }
  // The write masks were forced for the clear; the next draw puts them back.
  m_state->dirty_render = true;
  return Err::Ok;
}

void cDevice::recordDepthStencilClear(UInt flags, Float z, UInt stencil) {
  // No depth-stencil buffer yet: a whole clear is kept and done when one is
  // made, as it would leave the same values.
  m_pending_clear.flags |= flags;
  // Flags accumulate and later values replace earlier ones, so a depth clear followed by a stencil
  // clear both run when the buffer is made.
  if (flags & ClearFlag::ZBuffer) m_pending_clear.z = z;
  if (flags & ClearFlag::Stencil) m_pending_clear.stencil = stencil;
}

void cDevice::clearDepthStencil(UInt flags, Float z, UInt stencil, UInt count, const PixelRect* rects) {
  GLbitfield mask = 0;
  if (flags & ClearFlag::ZBuffer) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glClearDepth(z);
    glDepthMask(GL_TRUE);
  }
  if (flags & ClearFlag::Stencil) {
    mask |= GL_STENCIL_BUFFER_BIT;
    // Only the low 8 bits are kept for the 8-bit stencil: 0x1FF clears to 0xFF. The write masks
    // are forced so that state set earlier cannot block the clear.
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    glStencilMask(0xFF);
  }
  clearRects(mask, count, rects);
  m_state->dirty_render = true;
}

void cDevice::clearRects(UInt mask, UInt count, const PixelRect* rects) {
  if (count == 0 || !rects) {
    glDisable(GL_SCISSOR_TEST);
    glClear(mask);
    return;
  }
  const Int h = static_cast<Int>(m_params.backBufferHeight);
  glEnable(GL_SCISSOR_TEST);
  for (UInt i = 0; i < count; ++i) {
    const PixelRect& r = rects[i];
    if (r.right <= r.left || r.bottom <= r.top) continue;
    // Rectangles are top-down with bottom exclusive, and GL counts rows from the bottom: with
    // height 600, top 10 and bottom 110 give y 490 and height 100. Empty or inverted rectangles
    // are skipped.
    glScissor(r.left, h - r.bottom, r.right - r.left, r.bottom - r.top);
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
}

Result cDevice::setRenderState(UInt state, UInt value) {
  if (state >= RenderState::Count) return Err::InvalidCall;
  // Only a changed value marks state dirty. Ambient and Lighting also mark the lights, and
  // TextureFactor the stages that read it.
  if (m_state->render[state] != value) {
    m_state->render[state] = value;
    m_state->dirty_render = true;
    if (state == RenderState::Ambient || state == RenderState::Lighting) m_state->dirty_lights = true;
    if (state == RenderState::TextureFactor) m_state->dirty_stage = true;
  }
  return Err::Ok;
}

Result cDevice::getRenderState(UInt state, UInt* value) const {
  if (state >= RenderState::Count || !value) return Err::InvalidCall;
  *value = m_state->render[state];
  return Err::Ok;
}

Result cDevice::setTextureStageState(UInt stage, UInt type, UInt value) {
  if (stage >= kStageCount || type >= TextureStageState::Count) return Err::InvalidCall;
  if (m_state->stage[stage][type] != value) {
    m_state->stage[stage][type] = value;
    m_state->dirty_stage = true;
  }
  return Err::Ok;
}

Result cDevice::getTextureStageState(UInt stage, UInt type, UInt* value) const {
  if (stage >= kStageCount || type >= TextureStageState::Count || !value) return Err::InvalidCall;
  *value = m_state->stage[stage][type];
  return Err::Ok;
}

Result cDevice::setTexture(UInt stage, cDeviceTexture* texture) {
  if (stage >= kStageCount) return Err::InvalidCall;
  cDeviceTexture*& slot = m_state->texture[stage];
  if (slot == texture) return Err::Ok;
  // The device holds one reference per slot: the new texture's is taken before the old one's is
  // dropped.
  if (texture) texture->addRef();
  if (slot) slot->release();
  slot = texture;
  m_state->dirty_stage = true;
  return Err::Ok;
}

Result cDevice::getTexture(UInt stage, cDeviceTexture** texture) const {
  if (stage >= kStageCount || !texture) return Err::InvalidCall;
  *texture = m_state->texture[stage];
  // The caller receives its own reference and must release it.
  if (*texture) (*texture)->addRef();
  return Err::Ok;
}

void cDevice::textureDeleted(cDeviceTexture* texture) {
  makeCurrent();
  const GLuint name = texture->m_gl_name;
  glDeleteTextures(1, &name);
  // Removed from the registry so the destructor does not delete its GL name again.
  m_state->textures.erase(texture);
}

Bool cDevice::readsTextureRows() {
  // The answer is cached: below zero means not yet asked, 1 means supported, 0 means not. GL 4.5
  // or later, or the extension, counts, so GL 4.3 without the extension gives 0.
  if (m_texture_row_reads < 0) {
    makeCurrent();
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    Bool found = major > 4 || (major == 4 && minor >= 5);
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count && !found; ++i) {
      const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      found = name && std::strcmp(name, "GL_ARB_get_texture_sub_image") == 0;
    }
    m_texture_row_reads = found ? 1 : 0;
  }
  return m_texture_row_reads == 1;
}

Result cDevice::setTransform(UInt state, const Matrix* matrix) {
  if (!matrix) return Err::InvalidCall;
  DeviceState& s = *m_state;
  if (state == TransformState::View)
    s.view = *matrix;
  else if (state == TransformState::Projection)
    s.projection = *matrix;
  else if (state >= TransformState::World && state < TransformState::World + 256)
    s.world[state - TransformState::World] = *matrix;
  else
    return Err::InvalidCall;
  s.dirty_transform = true;
  ++s.transform_changes;
  // A view change also marks lights dirty.
  if (state == TransformState::View) s.dirty_lights = true;
  return Err::Ok;
}

Result cDevice::getTransform(UInt state, Matrix* matrix) const {
  if (!matrix) return Err::InvalidCall;
  const DeviceState& s = *m_state;
  if (state == TransformState::View)
    *matrix = s.view;
  else if (state == TransformState::Projection)
    *matrix = s.projection;
  else if (state >= TransformState::World && state < TransformState::World + 256)
    *matrix = s.world[state - TransformState::World];
  else
    return Err::InvalidCall;
  return Err::Ok;
}

Result cDevice::setMaterial(const Material* material) {
  if (!material) return Err::InvalidCall;
  m_state->material = *material;
  m_state->dirty_lights = true;
  return Err::Ok;
}

Result cDevice::getMaterial(Material* material) const {
  if (!material) return Err::InvalidCall;
  *material = m_state->material;
  return Err::Ok;
}

Result cDevice::setLight(UInt index, const Light* light) {
  if (!light) return Err::InvalidCall;
  m_state->lights[index] = *light;
  m_state->dirty_lights = true;
  return Err::Ok;
}

Result cDevice::getLight(UInt index, Light* light) const {
  const auto it = m_state->lights.find(index);
  if (!light || it == m_state->lights.end()) return Err::InvalidCall;
  *light = it->second;
  return Err::Ok;
}

Result cDevice::lightEnable(UInt index, Bool enable) {
  // Enabling a light never set gives it the default light, as Direct3D does.
  if (enable && !m_state->lights.count(index)) {
    Light l;
    l.type = LightType::Directional;
    l.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    l.direction = {0.0f, 0.0f, 1.0f};
    m_state->lights[index] = l;
  }
  m_state->light_enabled[index] = enable;
  m_state->dirty_lights = true;
  return Err::Ok;
}

Result cDevice::getLightEnable(UInt index, Bool* enable) const {
  const auto it = m_state->light_enabled.find(index);
  // A light never set is refused even if an enable was recorded; a light set but never enabled
  // reads as disabled.
  if (!enable || !m_state->lights.count(index)) return Err::InvalidCall;
  *enable = it != m_state->light_enabled.end() && it->second;
  return Err::Ok;
}

Result cDevice::setVertexShader(UInt handle_or_fvf) {
  m_state->vertex_shader = handle_or_fvf;
  return Err::Ok;
}

Result cDevice::getVertexShader(UInt* handle_or_fvf) const {
  if (!handle_or_fvf) return Err::InvalidCall;
  *handle_or_fvf = m_state->vertex_shader;
  return Err::Ok;
}

Result cDevice::createVertexShader(const UInt* declaration, const UInt* code, UInt* handle, UInt) {
  if (!declaration || !handle) return Err::InvalidCall;
  VertexShaderRecord record;
  // The declaration is copied up to its End token, which is left out, while the code keeps its end
  // token and is cut at 1<<20 words.
  for (const UInt* d = declaration; *d != VertexDecl::End; ++d) record.declaration.push_back(*d);
  // Shader byte code ends with its end token (0x0000FFFF).
  if (code)
    for (const UInt* c = code; record.code.size() < (1u << 20); ++c) {
      record.code.push_back(*c);
      if (*c == 0x0000FFFFu) break;
    }
  // Handles have bit 0 set, which no vertex format has.
  const UInt h = (m_state->next_shader++ << 1) | 1u;
  m_state->shaders[h] = std::move(record);
  *handle = h;
  return Err::Ok;
}

Result cDevice::deleteVertexShader(UInt handle) {
  if (!m_state->shaders.erase(handle)) return Err::InvalidCall;
  // Deleting the current shader also clears the current vertex shader.
  if (m_state->vertex_shader == handle) m_state->vertex_shader = 0;
  return Err::Ok;
}

Result cDevice::setVertexShaderConstant(UInt first_register, const void* data, UInt count) {
  // There are 96 registers of four floats each: first_register 94 with count 2 passes, with count
  // 3 fails. Storage grows to 384 floats on first use.
  if (!data || first_register + count > 96) return Err::InvalidCall;
  std::vector<Float>& c = m_state->shader_constants;
  if (c.size() < 96 * 4) c.resize(96 * 4);
  std::memcpy(c.data() + first_register * 4, data, count * 4 * sizeof(Float));
  return Err::Ok;
}

Result cDevice::setStreamSource(UInt stream, cVertexBuffer* buffer, UInt stride) {
  // Only stream 0 exists.
  if (stream != 0) return Err::InvalidCall;
  if (buffer) buffer->addRef();
  if (m_state->stream) m_state->stream->release();
  m_state->stream = buffer;
  m_state->stream_stride = stride;
  return Err::Ok;
}

Result cDevice::setIndices(cIndexBuffer* buffer, UInt base_vertex) {
  if (buffer) buffer->addRef();
  if (m_state->indices) m_state->indices->release();
  m_state->indices = buffer;
  m_state->base_vertex = base_vertex;
  return Err::Ok;
}

void cDevice::failNextCreations(UInt pool, UInt count) {
  // The next `count` creations in `pool` fail with OutOfVideoMemory; creations in other pools
  // neither fail nor use up the count.
  m_failing_pool = pool;
  m_failing_creations = count;
}

Bool cDevice::creationFails(UInt pool) {
  if (m_failing_creations == 0 || pool != m_failing_pool) return false;
  --m_failing_creations;
  return true;
}

Result cDevice::createVertexBuffer(UInt length, UInt usage, UInt fvf, UInt pool, cVertexBuffer** out) {
  if (!out || length == 0) return Err::InvalidCall;
  *out = nullptr;
  if (creationFails(pool)) return Err::OutOfVideoMemory;
  *out = new cVertexBuffer(length, usage, fvf, pool);
  return Err::Ok;
}

Result cDevice::createIndexBuffer(UInt length, UInt usage, UInt format, UInt pool, cIndexBuffer** out) {
  if (!out || length == 0 || format != Format::Index16) return Err::InvalidCall;
  *out = nullptr;
  if (creationFails(pool)) return Err::OutOfVideoMemory;
  *out = new cIndexBuffer(length, usage, format, pool);
  return Err::Ok;
}

Result cDevice::createTexture(UInt width, UInt height, UInt levels, UInt, UInt format, UInt pool,
                              cDeviceTexture** out) {
  if (!out) return Err::InvalidCall;
  *out = nullptr;
  const GlFormat f = glFormatOf(format, m_texture_swizzle);
  // A zero byte size from glFormatOf means the format is not supported; only a single level is
  // accepted.
  if (f.bytes_per_pixel == 0 || width == 0 || height == 0 || levels > 1) return Err::InvalidCall;
  GLint max_size = 0;
  makeCurrent();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  // A size above GL's maximum fails before any injected failure is used up.
  if (width > static_cast<UInt>(max_size) || height > static_cast<UInt>(max_size)) return Err::OutOfVideoMemory;
  if (creationFails(pool)) return Err::OutOfVideoMemory;
  GLuint name = 0;
  glGenTextures(1, &name);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal_format, width, height, 0, f.format, f.type, nullptr);
  if (f.swap_red_blue) {
    const GLint swap[4] = {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swap);
  }
  const Bool ok = glGetError() == GL_NO_ERROR;
  // The previous binding is restored so the texture state the device tracks still matches GL.
  glBindTexture(GL_TEXTURE_2D, previous);
  if (!ok) {
    glDeleteTextures(1, &name);
    return Err::OutOfVideoMemory;
  }
  cDeviceTexture* texture = new cDeviceTexture(this, width, height, format, pool, name, m_texture_swizzle);
  m_state->textures.insert(texture);
  // The texture is registered and its texels cleared before it is handed out.
  texture->clearTexels();
  *out = texture;
  return Err::Ok;
}

void cDevice::readBackBuffer(std::vector<UInt>& argb, UInt& width, UInt& height) {
  bindBackBuffer();
  width = m_params.backBufferWidth;
  height = m_params.backBufferHeight;
  std::vector<UInt> rows(static_cast<std::size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(m_direct ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // With this format and type each pixel arrives as one 0xAARRGGBB word.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  argb.resize(rows.size());
  // GL returns rows bottom-up, so they are flipped: at height 600, output row 0 is GL row 599.
  for (UInt y = 0; y < height; ++y)
    std::memcpy(&argb[static_cast<std::size_t>(y) * width], &rows[static_cast<std::size_t>(height - 1 - y) * width],
                width * sizeof(UInt));
}

}  // namespace Platform::Gfx
