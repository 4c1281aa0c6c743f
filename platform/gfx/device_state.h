#pragma once
// The device's state as its callers see it, and what GL was last given.
#include <map>
#include <set>
#include <vector>

#include "platform/gfx/device.h"

namespace Platform::Gfx {

constexpr UInt kStageCount = 2;
constexpr UInt kLightCount = 8;

struct VertexShaderRecord {
  std::vector<UInt> declaration;
  std::vector<UInt> code;
};

struct DeviceState {
  UInt render[RenderState::Count] = {};
  UInt stage[kStageCount][TextureStageState::Count] = {};
  cDeviceTexture* texture[kStageCount] = {};
  Matrix world[256];
  Matrix view;
  Matrix projection;
  Material material;
  std::map<UInt, Light> lights;
  std::map<UInt, Bool> light_enabled;
  UInt vertex_shader = 0;
  cVertexBuffer* stream = nullptr;
  UInt stream_stride = 0;
  cIndexBuffer* indices = nullptr;
  UInt base_vertex = 0;
  std::map<UInt, VertexShaderRecord> shaders;
  UInt next_shader = 1;
  std::vector<Float> shader_constants;
  std::set<cDeviceTexture*> textures;
  // Sets whose GL side must be brought up to date before the next draw.
  Bool dirty_render = true;
  Bool dirty_stage = true;
  Bool dirty_transform = true;
  Bool dirty_lights = true;

  // What GL was last given for vertex input and lighting (`known` false:
  // nothing yet), so a draw hands over only what changed.
  struct Arrays {
    Bool known = false;
    const void* position = nullptr;
    const void* normal = nullptr;  // null: array off
    const void* diffuse = nullptr;
    const void* tex[kStageCount] = {};
    UInt stride = 0;
  } arrays;
  Int lighting = -1;  // -1 unknown, 0 off, 1 on, 2 on with the colour material

  // Counts transform changes, so what is worked out from the transforms
  // (whether rectangles stay screen-aligned) is done once per change.
  UInt transform_changes = 0;
  struct RectangleTransform {
    UInt changes = ~0u;
    Bool aligned = false;
    Float pixels_x = 0.0f, pixels_y = 0.0f;
  } rectangle_transform;
};

}  // namespace Platform::Gfx
