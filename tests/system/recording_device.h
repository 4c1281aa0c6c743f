#pragma once
// A render device that draws nothing and keeps every call: the state as the
// device would hold it, each draw with the state it was drawn in, each clear.
#include <map>
#include <string>
#include <vector>

#include "system/gfxquad.h"
#include "system/renderdevice.h"

namespace SystemTest {

struct DrawRecord {
  Platform::Gfx::cDeviceTexture* texture = nullptr;  // stage 0
  UInt srcBlend = 0;
  UInt dstBlend = 0;
  UInt alphaBlend = 0;
  UInt magFilter = 0;
  UInt minFilter = 0;
  UInt fvf = 0;
  UInt stage1ColorOp = 0;
  UInt textureFactor = 0;
  UInt stencilEnable = 0;
  UInt stencilRef = 0;
  UInt vertexCount = 0;
  UInt triangleCount = 0;
  std::vector<gfxVertex> vertices;
  std::vector<UInt16> indices;
  Platform::Gfx::Matrix projection;
  UInt quads() const { return triangleCount / 2; }
};

struct ClearRecord {
  UInt flags = 0;
  UInt argb = 0;
  UInt stencil = 0;
  Bool whole = true;
  Platform::Gfx::PixelRect rect;
};

class cRecordingDevice : public iRenderDevice {
 public:
  Platform::Gfx::Result beginScene() override;
  Platform::Gfx::Result endScene() override;
  Platform::Gfx::Result clear(UInt count, const Platform::Gfx::PixelRect* rects, UInt flags, UInt argb, Float z,
                              UInt stencil) override;
  Platform::Gfx::Result setRenderState(UInt state, UInt value) override;
  Platform::Gfx::Result setTextureStageState(UInt stage, UInt type, UInt value) override;
  Platform::Gfx::Result setTexture(UInt stage, Platform::Gfx::cDeviceTexture* texture) override;
  Platform::Gfx::Result setTransform(UInt state, const Platform::Gfx::Matrix* matrix) override;
  Platform::Gfx::Result setVertexShader(UInt fvf) override;
  Platform::Gfx::Result drawIndexedPrimitiveUP(UInt type, UInt min_index, UInt vertex_count, UInt count,
                                               const void* indices, UInt index_format, const void* vertices,
                                               UInt stride) override;
  Platform::Gfx::Result createTexture(UInt, UInt, UInt, UInt, Platform::Gfx::cDeviceTexture** out) override;
  UInt getBackBufferWidth() const override { return backBufferWidth; }
  UInt getBackBufferHeight() const override { return backBufferHeight; }

  UInt render(UInt state) const;
  UInt stage(UInt stage, UInt type) const;
  // The calls of one kind ("setRenderState", "setTexture", ...), in order.
  std::vector<std::string> callsNamed(const std::string& name) const;
  void forget();

  // Textures come from this device when set (else creation fails).
  Platform::Gfx::cDevice* textureSource = nullptr;
  UInt backBufferWidth = 960;
  UInt backBufferHeight = 640;
  std::map<UInt, UInt> renderStates;
  std::map<std::pair<UInt, UInt>, UInt> stageStates;
  Platform::Gfx::cDeviceTexture* textures[2] = {nullptr, nullptr};
  Platform::Gfx::Matrix projection;
  UInt fvf = 0;
  Int scenes = 0;
  Int projectionSets = 0;
  std::vector<DrawRecord> draws;
  std::vector<ClearRecord> clears;
  // Every call as "name arg arg ...".
  std::vector<std::string> calls;
};

}  // namespace SystemTest
