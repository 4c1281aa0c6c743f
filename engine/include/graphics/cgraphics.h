#pragma once
// The graphics service's implementation: owns the device for the whole run.
// The game reaches it as cGraphics through the iGraphics singleton and reads
// m_device directly.
#include <memory>
#include <vector>

#include "core/engine.h"
#include "graphics/graphics.h"
#include "graphics/mesh_draw.h"
#include "graphics/render_batch.h"
#include "math/matrix4.h"
#include "platform/gfx/device.h"
#include "platform/gfx/helpers.h"

namespace Engine {

class cGraphics : public iGraphics, public iGraphResourceCreator {
 public:
  // Reads the settings, sizes and shows the window (desc.m_hwnd) and creates
  // the device. Throws a narrow text when no device can be made.
  explicit cGraphics(const EngineDesc& desc);
  // Writes graphics/fullscreen and graphics/reserve_sprite_count back.
  ~cGraphics() override;

  // iGraphics
  void beginFrame() override;
  void endFrame() override;
  void present() override;
  Float getScale() override { return m_scale; }
  Bool isFullscreen() override { return m_fullscreen; }
  Bool getReservedFlag() override { return false; }
  Int getHeight() override { return m_height; }
  Int getWidth() override { return m_width; }
  void requestModeChange(Bool requested) override { m_mode_change_requested = requested; }
  Bool isModeChangeRequested() override { return m_mode_change_requested; }
  UInt getReservedSpriteCount() override { return m_reserve_sprite_count; }
  void reserveSprites(UInt count) override;
  void saveScreenshot(const WString&, Rect) override {}
  void drawMesh(MeshDrawItem* item, UInt flags) override;
  void drawQuad(const QuadDesc* quad, cTexture* texture, UInt flags) override;
  void drawQuadWithTexture(const QuadDesc* quad, const String& texture_name, UInt flags) override;
  void addDebugText(const WString& text) override;
  void getClientRect(Rect& out) override;
  void setWireframe(Bool on) override;
  void setReservedOption(Int) override {}
  Bool isReservedStateSet() override { return m_reserved_state; }
  void buildAlphaMask(const String& file_name, std::vector<std::vector<Bool>>& mask) override;
  void readImagePixels(const String& file_name, std::vector<DXColor>& pixels, UInt& width, UInt& height) override;
  const Matrix4* getViewMatrix() override { return &m_view; }
  Bool canFitWindow() override;
  void windowToVirtual(const Vector2& in, Vector2& out) override;
  void virtualToWindow(const Vector2& in, Vector2& out) override;
  const Matrix4* getScreenTransform() override { return &m_screen_transform; }
  const Matrix4* getProjectionMatrix() override { return &m_projection; }

  // iGraphResourceCreator
  Platform::Gfx::Result createIndexBuffer(UInt index_count, Platform::Gfx::cIndexBuffer** out, UInt pool) override;
  Platform::Gfx::Result createVertexBuffer(UInt vertex_count, UInt stride, UInt fvf,
                                           Platform::Gfx::cVertexBuffer** out, UInt pool) override;
  Platform::Gfx::Result createVertexShader(const UInt* code, UInt size, UInt* handle) override;
  Int createTexture(const void* data, UInt* data_size, Platform::Gfx::cDeviceTexture** out, UInt pool,
                    UInt image_size[2], UInt width, UInt height) override;
  void deleteVertexShader(const UInt* handle) override;

  // The back buffer in pixels: the display in full screen, else the virtual size.
  Int getBackBufferWidth() const;
  Int getBackBufferHeight() const;
  Platform::Gfx::cDevice* getDevice() const { return m_device; }
  void addTextureMemory(UInt bytes) { m_texture_memory += bytes; }
  void subTextureMemory(UInt bytes) { m_texture_memory -= bytes; }
  UInt getTextureMemory() const { return m_texture_memory; }
  // Decodes RAW, PNG, JNG or MNG bytes into a managed texture of the image's
  // size; answers the unlock's result. Throws a narrow text on bad data.
  Platform::Gfx::Result decodeImageToTexture(const void* data, UInt size, Platform::Gfx::cDeviceTexture** out,
                                             UInt image_size[2]);

  // 4:3 fit of the configured virtual size inside the display.
  const Int* getFitSize() const { return m_fit_size; }
  const Float* getFitScale() const { return m_fit_scale; }
  const Float* getFitOffset() const { return m_fit_offset; }
  UInt getBackColor() const { return m_back_color; }
  // Frames handed to the device's present so far.
  UInt getPresentCount() const { return m_present_count; }
  Platform::Gfx::cVertexBuffer* getLetterboxBuffer() const { return m_letterbox_buffer; }
  // The frame's batch list as the last endFrame drew it (entries of an open
  // frame until then), and the light sets read from the constants.
  const std::vector<RenderBatch>& getBatches() const { return m_batches; }
  const RenderBatch& getCurrentBatch() const { return m_current_batch; }
  const std::vector<LightSet>& getLightSets() const { return m_light_sets; }
  UInt getFrameVertexCount() const { return m_frame_vertex_count; }
  UInt getFrameIndexCount() const { return m_frame_index_count; }
  // The sprite vertices and indices written in the open frame (null outside one).
  const SpriteVertex* getFrameVertices() const { return m_locked_vertices; }
  const UInt16* getFrameIndices() const { return m_locked_indices; }
  // The statistics switches (constants graphics/show_*; texture memory has none).
  void setOverlay(Bool fps, Bool triangles, Bool cursor, Bool texture_memory);
  // The statistics lines endFrame prints with the debug text.
  WString buildStatistics() const;

  // Read by the game (sprite renderer, particle adapter): the same device for
  // the whole run.
  Platform::Gfx::cDevice* m_device = nullptr;

  // Attempts of a device reset before the fatal-error path.
  static constexpr Int kMaxResetAttempts = 50;
  // Sprites the 16-bit indices of the sprite buffers can address.
  static constexpr UInt kMaxReservedSprites = 16383;

 private:
  void readSettings();
  // Settings graphics/width and height, kept within what the game and the
  // display allow (limitWindowSize).
  void readWindowSize();
  // Holds m_width and m_height between the layouts' minimum and, unless in
  // full screen, the display; the first correction of a run is logged. The
  // settings are not touched.
  void limitWindowSize();
  void saveSettings();
  void applyDisplayMode();
  Bool findDepthFormat(UInt display_format, UInt& depth_format) const;
  void setupDeviceState();
  void buildLetterbox();
  void releaseDeviceObjects();
  void resetDevice();
  // Present steps 2 and 3; false when the frame must be skipped.
  Bool handlePresentResult(Platform::Gfx::Result result);
  void setRenderState(UInt state, UInt value);
  void setStageState(UInt stage, UInt type, UInt value);
  void createDebugFont();
  void releaseDebugFont();
  void unlockSpriteBuffers();
  void readLightSets();
  // Closes the current batch and gives the next one, starting where it ends.
  RenderBatch closeBatch();
  void startBatch(Platform::Gfx::cDeviceTexture* texture, UInt flags, UInt shader,
                  const std::vector<ShaderConstant>* constants);
  void flushBatches();
  // Steps of a batch shared by sprites and meshes: stencil, alpha reference,
  // blend factors and blending on or off.
  void applyBatchStates(UInt flags);
  void drawSpriteBatch(const RenderBatch& batch);
  // The mesh pass: the whole entry, or (stencil) only its geometry.
  void drawMeshEntry(const RenderBatch& batch);
  void drawMeshGeometry(const MeshDrawItem& item, Bool stencil_only);
  void setMeshRenderState(UInt light_set, Bool lighting);
  void restoreSpriteState();
  void setFilter(UInt flags);

  Platform::WindowHandle m_hwnd = nullptr;
  Float m_scale = 1.0f;
  Platform::Gfx::cSystem* m_d3d = nullptr;
  Matrix4 m_projection;
  Matrix4 m_view;
  Matrix4 m_shader_view_projection;
  Bool m_mode_change_requested = false;
  Platform::Gfx::PresentParameters m_present_params;
  Bool m_fullscreen = false;
  Bool m_frame_presented = true;
  UInt m_present_count = 0;
  Bool m_frame_open = false;
  UInt m_back_color = 0xFF000000u;
  Platform::Gfx::Material m_material;
  Platform::Gfx::cIndexBuffer* m_sprite_index_buffer = nullptr;
  Platform::Gfx::cVertexBuffer* m_sprite_vertex_buffer = nullptr;
  Platform::Gfx::cVertexBuffer* m_letterbox_buffer = nullptr;
  UInt m_reserve_sprite_count = 1024;
  UInt m_vertex_capacity = 4096;
  UInt m_index_capacity = 6144;
  SpriteVertex* m_locked_vertices = nullptr;
  UInt16* m_locked_indices = nullptr;
  UInt m_frame_vertex_count = 0;
  UInt m_frame_index_count = 0;
  Platform::Gfx::cStatsFont* m_debug_font = nullptr;
  WString m_debug_text;
  Rect m_debug_rect;
  UInt m_triangle_count = 0;
  Bool m_reserved_state = false;
  Bool m_show_triangles = false;
  Bool m_show_fps = false;
  Bool m_show_cursor_pos = false;
  Bool m_show_texture_memory = false;
  UInt m_sys_font_color = 0xFFFFFFFFu;
  Bool m_wireframe = false;
  Platform::Gfx::DisplayMode m_display_mode;
  UInt m_depth_format = Platform::Gfx::Format::D24S8;
  UInt m_desktop_depth_format = Platform::Gfx::Format::D24S8;
  Int m_width = 800;
  Int m_height = 600;
  // The settings' window size did not suit this display (logged once).
  Bool m_window_size_logged = false;
  Int m_work_area_size[2] = {0, 0};
  Int m_fit_size[2] = {0, 0};
  Float m_fit_scale[2] = {1.0f, 1.0f};
  Float m_fit_offset[2] = {0.0f, 0.0f};
  Matrix4 m_screen_transform;
  Float m_fps_sample_time = 0.0f;
  Float m_fps = 0.0f;
  UInt m_fps_frame_count = 0;
  UInt m_texture_memory = 0;
  std::vector<RenderBatch> m_batches;
  RenderBatch m_current_batch;
  std::vector<LightSet> m_light_sets;
  // Quads that did not fit the sprite buffers were dropped (logged once).
  Bool m_overflow_logged = false;
  // A lit mesh named a light set that does not exist (logged once).
  Bool m_light_set_logged = false;
};

}  // namespace Engine
