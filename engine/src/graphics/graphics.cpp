// The graphics service: construction, settings, the display mode (window or
// full screen, the virtual screen and its 4:3 fit) and the coordinate maps.
#include <algorithm>
#include <cmath>

#include "graphics/cgraphics.h"
#include "log/log.h"
#include "math/color.h"
#include "math/mathutil.h"
#include "platform/gfx/display.h"
#include "settings/constants.h"
#include "settings/settings.h"

namespace Engine {

using namespace Platform::Gfx;

namespace {

// Gives null for a null handle, so the display helpers below receive a null window instead of a
// member call through a null handle.
SDL_Window* sdlWindow(Platform::WindowHandle hwnd) { return hwnd ? hwnd->getSdlWindow() : nullptr; }

// Copies the 16 elements in storage order with no transpose, so both matrix types must lay out
// rows alike; toMatrix4 below is the exact inverse.
Matrix toGfx(const Matrix4& m) {
  Matrix out;
  std::copy(m.m, m.m + 16, &out.m[0][0]);
  return out;
}

Matrix4 toMatrix4(const Matrix& m) {
  Matrix4 out;
  std::copy(&m.m[0][0], &m.m[0][0] + 16, out.m);
  return out;
}

}  // namespace

// The order matters: the work area and desktop mode feed the 4:3 fit and window placement,
// applyDisplayMode reads the settings and fills the present parameters the device is made with,
// and the device must exist before sprite buffers and render states.
cGraphics::cGraphics(const EngineDesc& desc) : m_hwnd(desc.m_hwnd) {
  m_d3d = createSystem();
  if (!m_d3d) throw "Can't create Direct3D.";
  SDL_Window* window = sdlWindow(m_hwnd);
  const DisplayFacts facts = getDisplayFacts(window);
  m_work_area_size[0] = facts.workWidth;
  m_work_area_size[1] = facts.workHeight;
  m_d3d->getAdapterDisplayMode(&m_display_mode);

  const Double w = m_display_mode.width, h = m_display_mode.height;
  // The largest 4:3 rectangle inside the display, truncated to whole pixels and centred. For 1920
  // x 1080: min(1920, 1440) = 1440 wide, min(1080, 1440) = 1080 high, offsets 240 and 0, leaving
  // bars 240 pixels wide at both sides.
  m_fit_size[0] = static_cast<Int>(std::min(w, std::trunc(h * 4.0 / 3.0)));
  m_fit_size[1] = static_cast<Int>(std::min(h, std::trunc(w * 0.75)));
  // Maps virtual pixels into the fit; computed again in applyDisplayMode once the settings have
  // set the virtual size.
  m_fit_scale[0] = static_cast<Float>(m_fit_size[0]) / m_width;
  m_fit_scale[1] = static_cast<Float>(m_fit_size[1]) / m_height;
  m_fit_offset[0] = static_cast<Float>((w - m_fit_size[0]) * 0.5);
  m_fit_offset[1] = static_cast<Float>((h - m_fit_size[1]) * 0.5);

  // This desktop format is the one full screen uses; a window looks up its own for the current
  // desktop format in applyDisplayMode.
  if (!findDepthFormat(m_display_mode.format, m_desktop_depth_format))
    throw "Default video card dosn't support stensil buffer.";
  m_depth_format = m_desktop_depth_format;

  m_present_params = PresentParameters();
  applyDisplayMode();
  showWindow(window);

  // A missing window counts as failure too; the system object is released before throwing, and
  // lastErrorText gets a longer message than the thrown text.
  if (!window || failed(m_d3d->createDevice(window, m_present_params, &m_device))) {
    m_d3d->release();
    m_d3d = nullptr;
    lastErrorText() = "The graphics device could not be created (OpenGL with frame buffer objects is needed).";
    throw "Can't create the graphics device.";
  }

  // The count was read and clamped by readSettings inside applyDisplayMode.
  reserveSprites(m_reserve_sprite_count);
  const ColorValue white{1.0f, 1.0f, 1.0f, 1.0f};
  m_material.diffuse = m_material.ambient = m_material.specular = m_material.emissive = white;
  m_material.power = 7.0f;
  setupDeviceState();
}

// Settings are saved first, then the service's device objects, the device and the system object
// are released in that order, each only if present.
cGraphics::~cGraphics() {
  saveSettings();
  releaseDeviceObjects();
  if (m_device) m_device->release();
  if (m_d3d) m_d3d->release();
}

void cGraphics::readSettings() {
  if (iSettings* settings = iSettings::instance()) {
    settings->getBool("graphics", "fullscreen", m_fullscreen);
    settings->getUInt("graphics", "reserve_sprite_count", m_reserve_sprite_count);
  }
  readWindowSize();
  // Out-of-range counts are clamped, not rejected: 0 becomes 1 and anything above
  // kMaxReservedSprites becomes kMaxReservedSprites. saveSettings later writes the clamped value
  // back.
  if (m_reserve_sprite_count == 0 || m_reserve_sprite_count > kMaxReservedSprites) {
    const UInt clamped = std::clamp<UInt>(m_reserve_sprite_count, 1, kMaxReservedSprites);
    logMessage("(WW) sys/settings.xml: graphics/reserve_sprite_count %u is out of range; using %u.",
               m_reserve_sprite_count, clamped);
    m_reserve_sprite_count = clamped;
  }
  if (iConstants* constants = iConstants::instance()) {
    // The current value is the default: a key read before (and so present
    // with an empty text) must not turn the colour into transparent black.
    DXColor color;
    color.fromARGB(m_sys_font_color);
    constants->getColor("graphics", "sys_font_color", color);
    m_sys_font_color = color.toARGB();
    // The last argument makes the current value the default, as with the colours.
    constants->getBool("graphics", "show_triangles", m_show_triangles, m_show_triangles);
    constants->getBool("graphics", "show_fps", m_show_fps, m_show_fps);
    constants->getBool("graphics", "show_cursor_pos", m_show_cursor_pos, m_show_cursor_pos);
    color.fromARGB(m_back_color);
    constants->getColor("graphics", "back_color", color);
    m_back_color = color.toARGB();
  }
  readLightSets();
}

void cGraphics::readWindowSize() {
  if (iSettings* settings = iSettings::instance()) {
    settings->getInt("graphics", "width", m_width);
    settings->getInt("graphics", "height", m_height);
  }
  // Either bad dimension resets both: 1024 x 0 becomes 800 x 600, not 1024 x 600.
  if (m_width <= 0 || m_height <= 0) {
    logMessage("(WW) sys/settings.xml: graphics width and height must be positive; using 800 x 600.");
    m_width = 800;
    m_height = 600;
  }
  limitWindowSize();
}

void cGraphics::limitWindowSize() {
  // No smaller than the game's layouts are made for (constants
  // graphics/min_width and min_height) and, for a window, no larger than the
  // display: a tiny window cuts dialogs off, one larger than the display
  // turns into full screen at a microscopic scale. (Full screen scales any
  // size to the display.)
  Int min_width = 1, min_height = 1;
  if (iConstants* constants = iConstants::instance()) {
    constants->getInt("graphics", "min_width", min_width, min_width);
    constants->getInt("graphics", "min_height", min_height, min_height);
  }
  // Full screen keeps the requested size as its own upper bound, so only the minimum applies; a
  // window is also capped by the desktop mode once one has been read.
  Int max_width = m_width, max_height = m_height;
  if (!m_fullscreen && m_display_mode.width > 0 && m_display_mode.height > 0) {
    max_width = static_cast<Int>(m_display_mode.width);
    max_height = static_cast<Int>(m_display_mode.height);
  }
  // The minimum is applied last and so wins over the display: with minimums 1024 x 768 on a 1920 x
  // 1080 display, a 2560 x 1440 window becomes 1920 x 1080 and 640 x 480 becomes 1024 x 768.
  const Int width = std::max(min_width, std::min(m_width, max_width));
  const Int height = std::max(min_height, std::min(m_height, max_height));
  if (width == m_width && height == m_height) return;
  // Every mode change reads the settings again and comes to the same size.
  if (!m_window_size_logged)
    logMessage("(WW) sys/settings.xml: graphics width and height %d x %d do not suit the game on a %u x %u "
               "display; using %d x %d.",
               m_width, m_height, m_display_mode.width, m_display_mode.height, width, height);
  // Set whenever a clamp happens, so the warning is printed once per run however often mode
  // changes clamp again.
  m_window_size_logged = true;
  // For this run only: the settings keep the player's size for a display
  // that can show it.
  m_width = width;
  m_height = height;
}

// Only the full-screen flag and sprite count are written; the window size is not, so a size
// clamped for this display stays as the player set it.
void cGraphics::saveSettings() {
  if (iSettings* settings = iSettings::instance()) {
    settings->setBool("graphics", "fullscreen", m_fullscreen);
    settings->setUInt("graphics", "reserve_sprite_count", m_reserve_sprite_count);
  }
}

// Prefers D24S8, then D15S1, both with stencil bits for the stencil batches; on false depth_format
// is left as it was.
Bool cGraphics::findDepthFormat(UInt display_format, UInt& depth_format) const {
  for (const UInt format : {UInt(Format::D24S8), UInt(Format::D15S1)})
    if (succeeded(m_d3d->checkDeviceFormat(display_format, Usage::DepthStencil, format))) {
      depth_format = format;
      return true;
    }
  return false;
}

void cGraphics::applyDisplayMode() {
  SDL_Window* window = sdlWindow(m_hwnd);
  // The settings are read again on each mode change, before anything below uses the full-screen
  // flag or the virtual size.
  readSettings();
  // A window whose framed size does not fit the work area becomes full screen, and the settings
  // record that for the next start.
  if (!m_fullscreen && !canFitWindow()) {
    m_fullscreen = true;
    if (iSettings* settings = iSettings::instance()) settings->setBool("graphics", "fullscreen", true);
  }
  // The view and the pointer follow the window the system really gives: a
  // full-screen request it refuses leaves a window, held to the display as
  // any window.
  if (m_fullscreen && !setWindowFullscreen(window, true)) {
    m_fullscreen = false;
    // Run again now that the flag is false, so the display bounds the window size.
    limitWindowSize();
    logMessage("(WW) Full screen was not granted (no window manager?); staying in a %d x %d window.", m_width,
               m_height);
    if (iSettings* settings = iSettings::instance()) settings->setBool("graphics", "fullscreen", false);
  }
  m_debug_rect = Rect(0.0f, 0.0f, static_cast<Float>(m_width), static_cast<Float>(m_height));
  // Taken from the configured virtual size, before the full-screen branch widens one side: 800 x
  // 600 in a 1440 x 1080 fit gives 1.8 for both.
  m_fit_scale[0] = static_cast<Float>(m_fit_size[0]) / m_width;
  m_fit_scale[1] = static_cast<Float>(m_fit_size[1]) / m_height;

  m_scale = 1.0f;
  PresentParameters& pp = m_present_params;
  // Full screen matches the display's shorter side to the virtual size and widens the other to
  // fill the display. 1920 x 1080 with 800 x 600 gives m_scale 1080 / 600 = 1.8 and m_width 1920 /
  // 1.8, about 1067, made an Int by saturateToInt; a portrait display widens m_height instead.
  if (m_fullscreen) {
    const Float w = static_cast<Float>(m_display_mode.width), h = static_cast<Float>(m_display_mode.height);
    if (w < h) {
      m_scale = w / m_width;
      m_height = saturateToInt(h / m_scale);
    } else {
      m_scale = h / m_height;
      m_width = saturateToInt(w / m_scale);
    }
    pp.backBufferWidth = m_display_mode.width;
    pp.backBufferHeight = m_display_mode.height;
    pp.backBufferFormat = m_display_mode.format;
    m_depth_format = m_desktop_depth_format;
    pp.windowed = false;
    pp.presentationInterval = PresentInterval::Immediate;
  } else {
    // The desktop mode is read afresh because it can differ from the one captured at construction.
    DisplayMode current;
    m_d3d->getAdapterDisplayMode(&current);
    if (!findDepthFormat(current.format, m_depth_format)) throw "Default video card dosn't support stensil buffer.";
    const DisplayFacts facts = getDisplayFacts(window);
    // Centres the client area in the work area: an 800 x 600 window in a 1920 x 1040 work area
    // starts at 560, 220.
    Int left = static_cast<Int>((m_work_area_size[0] - m_width) * 0.5);
    Int top = static_cast<Int>((m_work_area_size[1] - m_height) * 0.5);
    // The frame grows the rectangle; keep its top-left corner on the screen.
    Int frame_left = left - facts.frameLeft, frame_top = top - facts.frameTop;
    if (frame_top < 0) frame_top = 0;
    if (frame_left < 0) frame_left = 0;
    setWindowFullscreen(window, false);
    placeWindow(window, frame_left + facts.frameLeft, frame_top + facts.frameTop, m_width, m_height);
    pp.backBufferWidth = static_cast<UInt>(m_width);
    pp.backBufferHeight = static_cast<UInt>(m_height);
    pp.backBufferFormat = current.format;
    pp.windowed = true;
    pp.presentationInterval = PresentInterval::Default;
  }
  // Shared by both modes: one back buffer, no multisampling, a discarded swap chain and an
  // automatic depth-stencil surface of the format found above.
  pp.autoDepthStencilFormat = m_depth_format;
  pp.backBufferCount = 1;
  pp.multiSampleType = 0;
  pp.swapEffect = SwapEffect::Discard;
  pp.deviceWindow = window;
  pp.enableAutoDepthStencil = true;
  pp.flags = 0;
  pp.fullScreenRefreshRate = 0;
}

// Adds the frame on all four sides: a 1920 x 1080 client with 1-pixel side frames and a 30-pixel
// title bar needs 1922 x 1111, which a 1920 x 1040 work area cannot hold, so applyDisplayMode
// switches to full screen.
Bool cGraphics::canFitWindow() {
  const DisplayFacts facts = getDisplayFacts(sdlWindow(m_hwnd));
  const Int width = m_width + facts.frameLeft + facts.frameRight;
  const Int height = m_height + facts.frameTop + facts.frameBottom;
  return width <= m_work_area_size[0] && height <= m_work_area_size[1];
}

Int cGraphics::getBackBufferWidth() const { return m_fullscreen ? static_cast<Int>(m_display_mode.width) : m_width; }

Int cGraphics::getBackBufferHeight() const {
  return m_fullscreen ? static_cast<Int>(m_display_mode.height) : m_height;
}

void cGraphics::getClientRect(Rect& out) {
  Int left = 0, top = 0, right = 0, bottom = 0;
  if (!getWindowClientRect(sdlWindow(m_hwnd), left, top, right, bottom)) return;
  out = Rect(static_cast<Float>(left), static_cast<Float>(top), static_cast<Float>(right), static_cast<Float>(bottom));
}

// A window passes coordinates through unchanged; full screen undoes the fit. With scale 1.8 and
// offset 240, window x 240 gives virtual 0 and 1680 gives 800.
void cGraphics::windowToVirtual(const Vector2& in, Vector2& out) {
  out = in;
  if (m_fullscreen)
    out = Vector2((in.x - m_fit_offset[0]) / m_fit_scale[0], (in.y - m_fit_offset[1]) / m_fit_scale[1]);
}

// The client area's top-left corner is added before the fit is applied.
void cGraphics::virtualToWindow(const Vector2& in, Vector2& out) {
  Rect client;
  getClientRect(client);
  out = Vector2(in.x + client.left, in.y + client.top);
  if (m_fullscreen)
    out = Vector2(out.x * m_fit_scale[0] + m_fit_offset[0], out.y * m_fit_scale[1] + m_fit_offset[1]);
}

void cGraphics::setupDeviceState() {
  // Blending by source alpha and an alpha test passing only alpha above 0, so fully transparent
  // texels write nothing; no lighting, culling or depth test.
  setRenderState(RenderState::AlphaBlendEnable, 1);
  setRenderState(RenderState::AlphaTestEnable, 1);
  setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  setRenderState(RenderState::AlphaFunc, Cmp::Greater);
  setRenderState(RenderState::BlendOp, BlendOp::Add);
  setRenderState(RenderState::AlphaRef, 0);
  setRenderState(RenderState::Lighting, 0);
  setRenderState(RenderState::CullMode, Cull::None);
  setRenderState(RenderState::ZEnable, 0);
  setRenderState(RenderState::ZWriteEnable, 0);
  // Colour and alpha are the vertex diffuse colour times the texture, so a quad's corner colours
  // tint and fade its texture.
  setStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
  setStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
  setStageState(0, TextureStageState::AlphaArg2, TextureArg::Texture);
  setStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
  setStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  setStageState(0, TextureStageState::ColorArg2, TextureArg::Texture);
  setStageState(0, TextureStageState::TexCoordIndex, 0);
  setStageState(0, TextureStageState::AddressU, TexAddress::Clamp);
  setStageState(0, TextureStageState::AddressV, TexAddress::Clamp);

  // Over the back buffer: the engine's own quads, meshes and letterbox are
  // placed in its pixels (through the 4:3 fit in full screen), not in the
  // widened virtual screen.
  Matrix projection;
  // Top and bottom are swapped so y grows downward, as the pixel coordinates of quads do.
  matrixOrthoOffCenterLH(&projection, 0.0f, static_cast<Float>(getBackBufferWidth()),
                         static_cast<Float>(getBackBufferHeight()), 0.0f, -8000.0f, 8000.0f);
  m_projection = toMatrix4(projection);
  m_screen_transform.makeIdentity();
  if (m_fullscreen) {
    Matrix4 scaling, translation;
    // Built from the same fit scale and offset that drawQuad applies to each vertex by hand.
    scaling.makeScaling(Vector3(m_fit_scale[0], m_fit_scale[1], 1.0f));
    translation.makeTranslation(Vector3(m_fit_offset[0], m_fit_offset[1], 0.0f));
    m_screen_transform = scaling * translation;
    // Made only once; releaseDeviceObjects clears it on a reset so it is built again for the new
    // display.
    buildLetterbox();
  }
  m_view.makeIdentity();
  m_device->setMaterial(&m_material);
  const Matrix view = toGfx(m_view);
  m_device->setTransform(TransformState::Projection, &projection);
  m_device->setTransform(TransformState::View, &view);
  m_device->setTransform(TransformState::World, &view);
  Matrix view_projection, transposed;
  matrixMultiply(&view_projection, &view, &projection);
  // Transposed for the vertex shader; drawSpriteBatch loads it into four registers from 0.
  matrixTranspose(&transposed, &view_projection);
  m_shader_view_projection = toMatrix4(transposed);
}

// The device is called only when the value differs or cannot be read back, so the many per-batch
// state calls make no redundant changes.
void cGraphics::setRenderState(UInt state, UInt value) {
  UInt current = 0;
  if (failed(m_device->getRenderState(state, &current)) || current != value) m_device->setRenderState(state, value);
}

void cGraphics::setStageState(UInt stage, UInt type, UInt value) {
  UInt current = 0;
  if (failed(m_device->getTextureStageState(stage, type, &current)) || current != value)
    m_device->setTextureStageState(stage, type, value);
}

}  // namespace Engine
