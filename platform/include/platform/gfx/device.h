#pragma once
// Our own Direct3D-8-like device layer on OpenGL (compatibility profile,
// fixed function) inside the SDL window. It offers the calls, states and
// formats the engine and the game draw with, under their usual meaning:
//
//   Direct3D object   -> cSystem         device       -> cDevice
//   texture           -> cDeviceTexture  buffers      -> cVertexBuffer, cIndexBuffer
//   HRESULT           -> Result (Err::)  D3DX helpers -> helpers.h
//
// Decisions:
// - Pixel centres follow Direct3D 8: a vertex at (x, y) in screen pixels hits
//   the centre of pixel (x, y). The projection handed to GL is the caller's
//   projection followed by a shift of half a pixel (and the depth remap from
//   0..1 to GL's -1..1), so data written for Direct3D (the -0.5 shifts of the
//   engine's batcher) lands on the same pixels.
// - Matrices are row-vector matrices as in Direct3D; depth runs 0..1.
// - The back buffer: when the window's drawable has the back buffer's size,
//   frames are drawn straight into the window's framebuffer (colour only, no
//   alpha: destination alpha reads 1, as on X8R8G8B8), where Mesa's
//   llvmpipe fills axis-aligned quads on its fastest path. Otherwise, and for
//   a frame that uses depth or stencil, an off-screen frame buffer object of
//   the back-buffer size (RGB8, and depth 24 / stencil 8 once a draw or a
//   clear needs them) that Present scales onto the window. A frame that
//   starts using depth or stencil halfway moves there with what it drew; a
//   whole depth or stencil clear without a depth-stencil buffer is kept until
//   one is made. Either way the back buffer keeps its size whatever the
//   window does, and tests read it back exactly.
// - Indexed triangle lists whose triangle pairs are screen-aligned
//   rectangles of one colour, mapping texels one to one (or untextured), are
//   drawn as GL_QUADS in the window's framebuffer: the same pixels (the
//   read-back tests compare them with the reference path) on llvmpipe's
//   rectangle path. Other pairs and draws keep their triangles.
// - GL gets only the state that changed since the last draw.
// - Buffers keep a CPU copy: locks hand it out, draws read vertices and
//   indices from it. 32-bit textures keep their texels in GL only: a lock
//   fetches its rect's rows into a block that lives until the unlock, which
//   uploads them; the other formats keep a copy, as GL may store them at
//   fewer bits. Pools are tags.
// - 32-bit textures are stored sized at 8 bits a channel; their texels go
//   to GL as R, G, B, A bytes with red and blue swapped back by the
//   texture's swizzle where the context has one, a copy per row on Mesa.
// - A stage without a texture passes the vertex colour on (Direct3D's rule).
// - GL never loses its device; loss is injectable (setLossState) for tests.
// - Vertex shaders are stored and given handles; drawing with a handle uses
//   fixed function on the sprite vertex layout.
// - Reset restores the default state, as Direct3D does.
#include <memory>
#include <vector>

#include "core/types.h"
#include "platform/gfx/types.h"

struct SDL_Window;

namespace Platform::Gfx {

class cDevice;
struct DeviceState;
struct QuadPath;
struct VertexLayout;

// Counted device object: created with one reference; release at 0 deletes.
class cDeviceObject {
 public:
  cDeviceObject(const cDeviceObject&) = delete;
  cDeviceObject& operator=(const cDeviceObject&) = delete;
  UInt addRef() { return ++m_refs; }
  UInt release();

 protected:
  cDeviceObject() = default;
  virtual ~cDeviceObject() = default;

 private:
  UInt m_refs = 1;
};

// What vertex and index buffers share: the bytes and their description.
class cDeviceBuffer : public cDeviceObject {
 public:
  Result lock(UInt offset, UInt size, void** data, UInt flags);
  Result unlock();
  Result getDesc(BufferDesc* desc) const;
  const std::uint8_t* data() const { return m_data.data(); }
  UInt size() const { return static_cast<UInt>(m_data.size()); }

 protected:
  explicit cDeviceBuffer(const BufferDesc& desc);

 private:
  std::vector<std::uint8_t> m_data;
  BufferDesc m_desc;
  Bool m_locked = false;
};

class cVertexBuffer : public cDeviceBuffer {
 private:
  friend class cDevice;
  cVertexBuffer(UInt length, UInt usage, UInt fvf, UInt pool);
};

class cIndexBuffer : public cDeviceBuffer {
 private:
  friend class cDevice;
  cIndexBuffer(UInt length, UInt usage, UInt format, UInt pool);
};

class cDeviceTexture : public cDeviceObject {
 public:
  UInt getLevelCount() const { return 1; }
  Result getLevelDesc(UInt level, SurfaceDesc* desc) const;
  // The whole level (rect null) or a part of it; the pitch is the level's row
  // size. It holds what the texture holds, unless it discards that
  // (Lock::Discard: the caller writes every texel of the rect). Unlocking
  // uploads the rect of a writable lock.
  Result lockRect(UInt level, LockedRect* locked, const PixelRect* rect, UInt flags);
  Result unlockRect(UInt level);

  UInt glName() const { return m_gl_name; }
  // Sampler state last given to GL for this texture (per texture in GL).
  UInt m_applied_mag = 0, m_applied_min = 0, m_applied_u = 0, m_applied_v = 0;

 private:
  friend class cDevice;
  cDeviceTexture(cDevice* device, UInt width, UInt height, UInt format, UInt pool, UInt gl_name, Bool swizzle);
  ~cDeviceTexture() override;
  Bool keepsCopy() const;
  void upload();
  // The level's rows from `top` on, as GL has them.
  void fetchRows(UInt top, UInt rows, std::uint8_t* to) const;
  void clearTexels();

  cDevice* m_device;
  SurfaceDesc m_desc;
  // Made where the context swizzles textures: how its texels go to GL.
  Bool m_swizzle;
  // The whole level, for a format GL may not keep as handed in.
  std::vector<std::uint8_t> m_copy;
  // Otherwise, while locked: the rows of the locked rect, whole.
  std::unique_ptr<std::uint8_t[]> m_lock_rows;
  // The locked rect's first row, whole, in one or the other.
  std::uint8_t* m_lock_first_row = nullptr;
  PixelRect m_lock_area;
  UInt m_gl_name;
  Bool m_locked = false;
  Bool m_lock_read_only = false;
  // GL has been given texels other than the first zeros.
  Bool m_uploaded = false;
};

// Device loss as the system would report it; GL has none, tests inject it.
enum class LossState { None, Lost, NotReset };

class cDevice {
 public:
  ~cDevice();
  cDevice(const cDevice&) = delete;
  cDevice& operator=(const cDevice&) = delete;

  UInt release();

  // Frame.
  Result testCooperativeLevel() const;
  Result reset(const PresentParameters& params);
  Result present();
  Result beginScene();
  Result endScene();
  Result clear(UInt count, const PixelRect* rects, UInt flags, UInt argb, Float z, UInt stencil);

  // States: get answers the value last set (the defaults after creation and
  // every reset), set stores it.
  Result setRenderState(UInt state, UInt value);
  Result getRenderState(UInt state, UInt* value) const;
  Result setTextureStageState(UInt stage, UInt type, UInt value);
  Result getTextureStageState(UInt stage, UInt type, UInt* value) const;
  Result setTexture(UInt stage, cDeviceTexture* texture);
  Result getTexture(UInt stage, cDeviceTexture** texture) const;
  Result setTransform(UInt state, const Matrix* matrix);
  Result getTransform(UInt state, Matrix* matrix) const;
  Result setMaterial(const Material* material);
  Result getMaterial(Material* material) const;
  Result setLight(UInt index, const Light* light);
  Result getLight(UInt index, Light* light) const;
  Result lightEnable(UInt index, Bool enable);
  Result getLightEnable(UInt index, Bool* enable) const;

  // Vertex input: an FVF code or a vertex-shader handle.
  Result setVertexShader(UInt handle_or_fvf);
  Result getVertexShader(UInt* handle_or_fvf) const;
  Result createVertexShader(const UInt* declaration, const UInt* code, UInt* handle, UInt usage);
  Result deleteVertexShader(UInt handle);
  Result setVertexShaderConstant(UInt first_register, const void* data, UInt count);
  Result setStreamSource(UInt stream, cVertexBuffer* buffer, UInt stride);
  Result setIndices(cIndexBuffer* buffer, UInt base_vertex);

  // Draws (triangle counts for triangle lists).
  Result drawPrimitive(UInt type, UInt start_vertex, UInt count);
  Result drawIndexedPrimitive(UInt type, UInt min_index, UInt vertex_count, UInt start_index, UInt count);
  Result drawPrimitiveUP(UInt type, UInt count, const void* vertices, UInt stride);
  Result drawIndexedPrimitiveUP(UInt type, UInt min_index, UInt vertex_count, UInt count, const void* indices,
                                UInt index_format, const void* vertices, UInt stride);

  // Objects.
  Result createVertexBuffer(UInt length, UInt usage, UInt fvf, UInt pool, cVertexBuffer** out);
  Result createIndexBuffer(UInt length, UInt usage, UInt format, UInt pool, cIndexBuffer** out);
  Result createTexture(UInt width, UInt height, UInt levels, UInt usage, UInt format, UInt pool,
                       cDeviceTexture** out);

  // Our additions.
  const PresentParameters& getPresentParameters() const { return m_params; }
  // The back buffer as ARGB values, top row first (alpha always 0xFF).
  void readBackBuffer(std::vector<UInt>& argb, UInt& width, UInt& height);
  void setLossState(LossState state) { m_loss = state; }
  // Makes the next `count` resets fail (tests).
  void failNextResets(UInt count) { m_failing_resets = count; }
  // Makes the next creation of a buffer or texture in `pool` answer
  // OutOfVideoMemory `count` times (tests).
  void failNextCreations(UInt pool, UInt count);
  // Textures made from now on are made as on a context that cannot swizzle
  // a texture's channels (tests and benchmarks).
  void disableTextureSwizzle() { m_texture_swizzle = false; }
  // A lock of some of a texture's rows reads its whole level back, as where
  // GL cannot read some rows alone (tests).
  void disableTextureRowReads() { m_texture_row_reads = 0; }
  UInt getDrawCallCount() const { return m_draw_calls; }
  // Rectangles drawn on the quad path since the last reset of the counts.
  UInt getQuadPathCount() const { return m_quad_path_rectangles; }
  void resetDrawCallCount() { m_draw_calls = m_quad_path_rectangles = 0; }
  SDL_Window* getWindow() const { return m_window; }
  void makeCurrent();
  // True while the frame is drawn straight into the window's framebuffer.
  Bool drawsIntoWindow() const { return m_direct; }
  // The device as it drew before its faster paths, for tests that compare
  // pixels: always off-screen with depth and stencil, triangles as given,
  // every state handed to GL on every draw. Starts a new frame.
  void setReferencePath(Bool on);

 private:
  friend class cSystem;
  friend class cDeviceTexture;
  cDevice(SDL_Window* window, void* context, const PresentParameters& params);
  struct PendingClear {
    UInt flags = 0;
    Float z = 0.0f;
    UInt stencil = 0;
  };

  Bool windowMatchesBackBuffer();
  // Asks the window system for the surface's size, noting SDL's size with it.
  void refreshSurfaceSize(Int sdl_width, Int sdl_height);
  Bool createBackBuffer();
  // Chooses where the next frame is drawn and binds it.
  Bool startFrameTarget();
  Bool makeOffscreen(Bool with_depth_stencil);
  // Makes depth and stencil available to the rest of the frame.
  void needDepthStencil();
  void recordDepthStencilClear(UInt flags, Float z, UInt stencil);
  void clearDepthStencil(UInt flags, Float z, UInt stencil, UInt count, const PixelRect* rects);
  void clearRects(UInt mask, UInt count, const PixelRect* rects);
  void releaseBackBuffer();
  // Keeps at most one presented frame waiting for the rasteriser.
  void throttleFrames();
  void releaseFrameFence();
  void restoreDefaultState();
  Bool creationFails(UInt pool);
  Result draw(UInt type, UInt count, const std::uint8_t* vertices, UInt stride, UInt fvf, const void* indices,
              UInt index_format);
  void applyState(UInt fvf);
  void setVertexArrays(const std::uint8_t* base, UInt stride, const VertexLayout& layout);
  void drawRectangleRuns(const UInt16* indices, UInt triangles, const std::uint8_t* vertices, UInt stride,
                         const VertexLayout& layout, const QuadPath& path);
  void applyTextureStage(UInt stage);
  void applySampler(UInt stage);
  void applyTransforms();
  void applyLights();
  void bindBackBuffer();
  void textureDeleted(cDeviceTexture* texture);
  // GL reads some rows of a texture back (4.5, ARB_get_texture_sub_image).
  Bool readsTextureRows();

  SDL_Window* m_window;
  void* m_context;
  PresentParameters m_params;
  std::unique_ptr<DeviceState> m_state;
  UInt m_fbo = 0, m_color_rb = 0, m_depth_rb = 0;
  // The window surface's size as last asked, and SDL's size of the window then.
  struct SurfaceSize {
    Bool known = false;
    Int width = 0, height = 0;
    Int sdl_width = 0, sdl_height = 0;
  } m_surface;
  Bool m_direct = false;
  Bool m_frame_used_depth = false;
  Bool m_last_used_depth = false;
  Bool m_reference_path = false;
  PendingClear m_pending_clear;
  UInt m_bound_target = ~0u;
  std::vector<std::uint8_t> m_quad_vertices;
  // The fence after the last presented frame (a GLsync).
  void* m_frame_fence = nullptr;
  UInt m_white_texture = 0;
  Bool m_texture_swizzle = false;
  Int m_texture_row_reads = -1;  // not asked yet
  LossState m_loss = LossState::None;
  UInt m_failing_resets = 0;
  UInt m_failing_pool = 0, m_failing_creations = 0;
  UInt m_draw_calls = 0;
  UInt m_quad_path_rectangles = 0;
  Bool m_in_scene = false;
  Bool m_warned_shader = false;
  Bool m_warned_rhw = false;
};

// The Direct3D object: display facts and device creation.
class cSystem {
 public:
  cSystem();
  UInt release();

  Result getAdapterDisplayMode(DisplayMode* mode) const;
  // Only D24S8 and D15S1 depth-stencil formats are known; our back buffer
  // always has D24S8.
  Result checkDeviceFormat(UInt adapter_format, UInt usage, UInt format) const;
  // window: the SDL window (PresentParameters::deviceWindow may repeat it).
  Result createDevice(SDL_Window* window, const PresentParameters& params, cDevice** out);
};

// The root object (Direct3DCreate8); null when no video subsystem runs.
cSystem* createSystem();

}  // namespace Platform::Gfx
