#pragma once
// The game's sprite batcher. Every drawable ends in addQuad; quads that share
// texture, blend pair and filter flag are drawn together with one indexed
// draw call, in the order they were added (no layers, no depth). The renderer
// also owns the view (pan offset and zoom turned into the projection), clipping
// through the stencil buffer, the frames-per-second figure and the virtual
// screen size that screen anchors measure from.
//
// Frame: beginFrame, drawables / view changes / clip rectangles, endFrame.
// beginFrame clears the back buffer to black and puts the renderer's device
// state back (a full-screen switch may have reset the device).
//
// The particle kit's adapter shares the device and keeps its own batch: the
// renderer calls the particle flush hook before it takes a quad, changes the
// projection, clips or ends the frame; the adapter flushes the renderer and
// uses the cached setters below before it changes state itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "math/rect.h"
#include "math/vector2.h"
#include "system/framebound.h"
#include "system/gfxquad.h"
#include "system/renderdevice.h"

class gfxDeveloperMode;
class gfxScreenShade;

// The virtual screen size (960 x 640 until init or a frame takes the
// graphics service's) and whether this frame took a new one.
extern Int g_screen_width;
extern Int g_screen_height;
extern Bool g_screen_size_changed;

class gfxRenderer {
 public:
  // Quads a batch can hold at most: its indices are 16-bit.
  static constexpr Int kMaxReserve = 16384;
  static constexpr Int kMinReserve = 2;
  // Stencil values 1..254 mark clip rectangles, one value each.
  static constexpr UInt kLastStencilRef = 254;

  // Draws the particle kit's pending batch.
  using FlushHook = void (*)();

  // Opened around what is drawn over the field (a widget, a part of the
  // battle's HUD): its quads are counted as the interface's (framebound.h).
  class InterfacePiece {
   public:
    InterfacePiece();
    ~InterfacePiece();
    InterfacePiece(const InterfacePiece&) = delete;
    InterfacePiece& operator=(const InterfacePiece&) = delete;

   private:
    gfxFrameBound::Tally m_outer;
  };

  // The renderer, made on first use on the graphics service's device (none
  // without the service: then nothing reaches a device).
  static gfxRenderer* instance();
  static void destroyInstance();
  // Set by the particle-effect manager while it exists; null clears it.
  static void setParticleFlushHook(FlushHook hook);

  ~gfxRenderer();
  gfxRenderer(const gfxRenderer&) = delete;
  gfxRenderer& operator=(const gfxRenderer&) = delete;

  // Replaces the device (tests record the calls); null for none.
  void setDevice(std::unique_ptr<iRenderDevice> device);
  iRenderDevice* getDevice() const { return m_device.get(); }

  // Sizes the batch for reserveCount quads (clamped to 2..16384), takes the
  // virtual size (-1 keeps a side), sets the device defaults and clears.
  Bool init(Int reserveCount, Int width, Int height);
  Bool beginFrame();
  // Answers EndScene's result.
  Platform::Gfx::Result endFrame();
  // A quad past what the frame may draw (framebound.h) is dropped.
  void addQuad(const gfxQuad& quad);
  // How many of a run of quads the frame may draw, counted from its first:
  // the particle kit's vertices, x and y leading each of the 4 x quads
  // vertices `stride` bytes apart.
  UInt admitQuads(const std::uint8_t* vertices, UInt quads, UInt stride);
  void flush();
  // Darkens every quad and particle drawn from now on by the shade (not
  // owned) at its corners' screen points, as if the shade were drawn over
  // them; null stops, after the particles queued so far took it.
  void setShade(const gfxScreenShade* shade);
  Bool isShading() const { return m_shade != nullptr; }
  // The colour (ARGB) darkened by the shade at the point, in units of the
  // current projection; the colour itself without a shade.
  UInt shadeColour(UInt colour, Float x, Float y) const;
  void clear(Float r, Float g, Float b, Float a);

  // Cached device state: the device is called only on a change.
  void setTexture(Platform::Gfx::cDeviceTexture* texture, Int stage);
  void setBlend(Int source, Int destination);
  void setAlphaBlend(Bool on);
  // Records a vertex format a caller set on the device itself.
  void setVertexFormat(UInt fvf);
  void setLinearFilter();

  // The world position shown at the screen's top-left corner, and the scale.
  void setViewOffset(Float x, Float y);
  void getViewOffset(Float& x, Float& y) const;
  void setZoom(Float zoom);
  // Turns the view into the projection when it changed since last applied.
  void applyView();
  void setProjection(const Vector2& topLeft, const Vector2& bottomRight);
  // Clips drawing to r (virtual screen units) through the stencil; null stops.
  void setClipRect(const Rect* r);

  Float getFps() const { return m_fps; }
  // For tests: the figure as if measured.
  void setFps(Float fps) { m_fps = fps; }
  Int getQuadsDrawn() const { return m_quads_drawn; }
  Int getTextureSwitches() const { return m_texture_switches; }
  Int getDrawCalls() const { return m_draw_calls; }
  Int getReserveCount() const { return m_reserve; }
  gfxDeveloperMode* getDeveloperMode() const { return m_developer.get(); }
  const gfxFrameBound& getFrameBound() const { return m_bound; }

 private:
  gfxRenderer();
  void flushParticles();
  void appendQuad(const gfxQuad& quad);
  // The share of the screen that the rectangle around the corners (in units
  // of the projection) covers.
  Double coveredScreens(const Float (&x)[4], const Float (&y)[4]) const;
  // The quad in pieces small enough for the shade to follow, each darkened;
  // pieces over which the shade is the same are joined.
  void addShadedQuad(const gfxQuad& quad);
  struct ShadeGrid {
    Int columns = 1;
    Int rows = 1;
  };
  // The pieces [column, column_end) x [row, row_end) of the quad's grid.
  void shadePieces(const gfxQuad& quad, const ShadeGrid& grid, Int column, Int column_end, Int row, Int row_end);
  // The corner at fractions s along the top edge and t along the left one.
  static gfxVertex quadPoint(const gfxQuad& quad, Float s, Float t);
  static UInt darkened(UInt colour, Float factor);
  void applyProjection(const Vector2& topLeft, const Vector2& bottomRight);
  void reapplyDeviceState();
  void updateFps();
  void printStatistics();

  std::unique_ptr<iRenderDevice> m_device;
  // Device-state caches (-1 / nullptr: not set yet).
  Platform::Gfx::cDeviceTexture* m_stage_texture[2] = {nullptr, nullptr};
  Int m_src_blend = -1;
  Int m_dst_blend = -1;
  UInt m_requested_fvf = 0;
  UInt m_set_fvf = 0;
  Bool m_alpha_blend = false;
  // The batch and its key.
  Engine::cTexture* m_key_texture = nullptr;
  Int m_key_src = -1;
  Int m_key_dst = -1;
  Bool m_key_filter = false;
  std::vector<gfxVertex> m_vertices;
  std::vector<UInt16> m_indices;
  Int m_reserve = 0;
  Int m_vertex_count = 0;
  Int m_index_count = 0;
  // The view, and the view last turned into the projection.
  Float m_offset_x = 0.0f;
  Float m_offset_y = 0.0f;
  Float m_zoom = 1.0f;
  Bool m_view_applied = false;
  Float m_applied_x = 0.0f;
  Float m_applied_y = 0.0f;
  Float m_applied_zoom = 1.0f;
  // The projection last set, put back at each frame start.
  Bool m_has_projection = false;
  Vector2 m_projection_top_left;
  Vector2 m_projection_bottom_right;
  UInt m_stencil_ref = 1;
  Bool m_in_particle_flush = false;
  const gfxScreenShade* m_shade = nullptr;
  // Statistics.
  Int m_fps_frames = 0;
  Float m_fps_time = 0.0f;
  Float m_fps = 0.0f;
  Int m_quads_drawn = 0;
  Int m_texture_switches = 0;
  Int m_draw_calls = 0;
  Bool m_show_statistics = false;
  gfxFrameBound m_bound;
  std::unique_ptr<gfxDeveloperMode> m_developer;
};
