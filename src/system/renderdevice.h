#pragma once
// The device calls the game's drawing makes (sprite batcher, glow, developer
// text, particle adapter), as one interface: the program forwards them to the
// graphics service's device (cPlatformDevice), tests record them.
//
// Values and meanings are those of the device layer (platform/gfx/types.h):
// Direct3D 8's, with ARGB colours and pixel centres at whole coordinates.
#include "core/types.h"
#include "platform/gfx/device.h"

class iRenderDevice {
 public:
  virtual ~iRenderDevice() = default;

  virtual Platform::Gfx::Result beginScene() = 0;
  virtual Platform::Gfx::Result endScene() = 0;
  // rects null: the whole back buffer; else each rectangle in back-buffer pixels.
  virtual Platform::Gfx::Result clear(UInt count, const Platform::Gfx::PixelRect* rects, UInt flags, UInt argb,
                                      Float z, UInt stencil) = 0;
  virtual Platform::Gfx::Result setRenderState(UInt state, UInt value) = 0;
  virtual Platform::Gfx::Result setTextureStageState(UInt stage, UInt type, UInt value) = 0;
  // Null samples as white.
  virtual Platform::Gfx::Result setTexture(UInt stage, Platform::Gfx::cDeviceTexture* texture) = 0;
  virtual Platform::Gfx::Result setTransform(UInt state, const Platform::Gfx::Matrix* matrix) = 0;
  virtual Platform::Gfx::Result setVertexShader(UInt fvf) = 0;
  virtual Platform::Gfx::Result drawIndexedPrimitiveUP(UInt type, UInt min_index, UInt vertex_count, UInt count,
                                                       const void* indices, UInt index_format, const void* vertices,
                                                       UInt stride) = 0;
  // One level; the caller owns the reference it gets.
  virtual Platform::Gfx::Result createTexture(UInt width, UInt height, UInt format, UInt pool,
                                              Platform::Gfx::cDeviceTexture** out) = 0;
  // The back buffer in pixels (the stencil rectangles are given in them).
  virtual UInt getBackBufferWidth() const = 0;
  virtual UInt getBackBufferHeight() const = 0;
};
