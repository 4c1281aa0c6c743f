#pragma once
// The records of the engine's own batcher: one entry of the frame's batch
// list, and a light set read from the constants.
#include <vector>

#include "core/types.h"
#include "graphics/graphics.h"
#include "math/color.h"
#include "platform/gfx/device.h"

namespace Engine {

struct MeshDrawItem;

// Sprite batch: a run of quads sharing texture, flags, shader and constants.
// Mesh entry: `mesh` set, nothing in the sprite buffers.
struct RenderBatch {
  Platform::Gfx::cDeviceTexture* texture = nullptr;
  UInt firstIndex = 0;
  UInt triangleCount = 0;
  UInt vertexCount = 0;
  UInt flags = 0;
  UInt firstVertex = 0;
  // 0: fixed function with the sprite vertex format.
  UInt shader = 0;
  const std::vector<ShaderConstant>* constants = nullptr;
  MeshDrawItem* mesh = nullptr;
};

struct LightSet {
  std::vector<Platform::Gfx::Light> lights;
  DXColor ambient;
};

}  // namespace Engine
