#pragma once
// The graphics service: the device everything draws with, the window or full
// screen it shows in, and the virtual screen mapped onto the display.
//
// Virtual screen: every engine and game coordinate is in virtual units. In a
// window one unit is one pixel; in full screen one unit is getScale() display
// pixels and the virtual size follows the display's aspect ratio (read
// getWidth/getHeight, never assume the configured size). The engine's own
// drawing and windowToVirtual/virtualToWindow use the 4:3 fit of the
// configured size inside the display (letterboxed) instead.
#include <vector>

#include "core/singleton.h"
#include "core/types.h"
#include "math/color.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "platform/gfx/device.h"

class Matrix4;

namespace Engine {

class cTexture;
class cShader;
struct MeshDrawItem;

// One vertex of the sprite buffers (vertex format Fvf::Sprite, 24 bytes).
struct SpriteVertex {
  Float x, y, z;
  UInt diffuse;  // ARGB
  Float u, v;
};
static_assert(sizeof(SpriteVertex) == 24, "the sprite vertex is 24 bytes");

// A vertex-shader constant block: `count` four-Float registers from `first`.
struct ShaderConstant {
  UInt first = 0;
  const Float* data = nullptr;
  UInt count = 0;
};

// One quad for the engine's batcher, corners in virtual units: 0 top-left,
// 1 end of the first row, 2 start of the last row, 3 bottom-right.
struct QuadDesc {
  struct Corner {
    Float x = 0.0f;
    Float y = 0.0f;
    UInt color = 0xFFFFFFFFu;  // ARGB
  };
  Corner corners[4];
  // The quad becomes an n x n grid; 1 is a plain quad.
  UInt subdivisions = 1;
  cShader* shader = nullptr;
  Float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  const std::vector<ShaderConstant>* constants = nullptr;
};

// Batch flags of drawQuad and drawMesh.
namespace QuadFlag {
enum : UInt {
  DestColorPoint = 0x001,
  NoBlend = 0x002,
  StencilWrite = 0x004,
  StencilTest = 0x008,
  Linear = 0x020,
  DestColor = 0x040,
  Anisotropic = 0x080,
  AlphaRef160 = 0x100,
  Mirror = 0x200,
};
}  // namespace QuadFlag

class iGraphics : public cSingleton<iGraphics> {
 public:
  ~iGraphics() override = default;

  // Opens a frame: presents a frame left unpresented, applies a pending mode
  // change and locks the sprite buffers.
  virtual void beginFrame() = 0;
  // Draws the queued batches and the overlay and ends the scene; the next
  // beginFrame or present shows it.
  virtual void endFrame() = 0;
  // Presents, recovers a lost device and applies a pending mode change.
  virtual void present() = 0;
  // Display pixels per virtual unit: 1 in a window.
  virtual Float getScale() = 0;
  virtual Bool isFullscreen() = 0;
  virtual Bool getReservedFlag() = 0;
  virtual Int getHeight() = 0;
  virtual Int getWidth() = 0;
  // Callers store the wanted mode in settings graphics/fullscreen first.
  virtual void requestModeChange(Bool requested) = 0;
  virtual Bool isModeChangeRequested() = 0;
  virtual UInt getReservedSpriteCount() = 0;
  virtual void reserveSprites(UInt count) = 0;
  // Does nothing on this platform.
  virtual void saveScreenshot(const WString& file_name, Rect area) = 0;
  virtual void drawMesh(MeshDrawItem* item, UInt flags) = 0;
  virtual void drawQuad(const QuadDesc* quad, cTexture* texture, UInt flags) = 0;
  virtual void drawQuadWithTexture(const QuadDesc* quad, const String& texture_name, UInt flags) = 0;
  virtual void addDebugText(const WString& text) = 0;
  // The drawing area in screen pixels (the whole window in full screen);
  // unchanged when the window system cannot tell.
  virtual void getClientRect(Rect& out) = 0;
  virtual void setWireframe(Bool on) = 0;
  virtual void setReservedOption(Int value) = 0;
  virtual Bool isReservedStateSet() = 0;
  // mask[x][y]: the pixel's alpha is above 0.001.
  virtual void buildAlphaMask(const String& file_name, std::vector<std::vector<Bool>>& mask) = 0;
  virtual void readImagePixels(const String& file_name, std::vector<DXColor>& pixels, UInt& width,
                               UInt& height) = 0;
  virtual const Matrix4* getViewMatrix() = 0;
  // A window of the virtual size (with its frame) fits the desktop work area.
  virtual Bool canFitWindow() = 0;
  // Drawing-area pixels to virtual units (4:3 fit in full screen).
  virtual void windowToVirtual(const Vector2& in, Vector2& out) = 0;
  // Virtual units to screen pixels.
  virtual void virtualToWindow(const Vector2& in, Vector2& out) = 0;
  virtual const Matrix4* getScreenTransform() = 0;
  virtual const Matrix4* getProjectionMatrix() = 0;
};

// Creates the device objects resources need.
class iGraphResourceCreator : public cSingleton<iGraphResourceCreator> {
 public:
  ~iGraphResourceCreator() override = default;

  // index_count 16-bit indices, write-only; an out-of-video-memory answer in
  // the default pool is retried once in the managed pool.
  virtual Platform::Gfx::Result createIndexBuffer(UInt index_count, Platform::Gfx::cIndexBuffer** out,
                                                  UInt pool) = 0;
  virtual Platform::Gfx::Result createVertexBuffer(UInt vertex_count, UInt stride, UInt fvf,
                                                   Platform::Gfx::cVertexBuffer** out, UInt pool) = 0;
  // A vertex shader over the sprite vertex (position v0, colour v5, uv v7).
  virtual Platform::Gfx::Result createVertexShader(const UInt* code, UInt size, UInt* handle) = 0;
  // With data: decodes the image file (RAW, PNG, JNG, MNG) into a managed
  // texture of its size, stores that size in image_size and answers the
  // milliseconds taken; decoder failures are thrown as narrow texts. Without
  // data: an empty A8R8G8B8 texture of width x height in the pool.
  virtual Int createTexture(const void* data, UInt* data_size, Platform::Gfx::cDeviceTexture** out, UInt pool,
                            UInt image_size[2], UInt width, UInt height) = 0;
  virtual void deleteVertexShader(const UInt* handle) = 0;
};

// Stores "Direct3D function call failed\n" + expression + "\n" + the result's
// name as the process-wide last error text.
void reportDirectXError(Int result, const String& expression);

}  // namespace Engine
