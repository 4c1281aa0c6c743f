#pragma once
// One mesh entry as handed to the engine's own drawing (iGraphics::drawMesh).
#include <vector>

#include "core/types.h"
#include "math/matrix4.h"
#include "platform/gfx/types.h"

namespace Engine {

class iMesh;
class cAnimation;
class cTexture;

struct MeshDrawItem {
  iMesh* mesh = nullptr;
  // Null for a static draw; a skinned mesh is posed by it.
  cAnimation* animation = nullptr;
  // Null draws untextured.
  cTexture* texture = nullptr;
  Int reserved0 = 0;
  // Seconds, handed to the animation.
  Float time = 0.0f;
  // Places the mesh in virtual units (row vectors).
  Matrix4 world;
  Int reserved1 = 0;
  Platform::Gfx::Material material;
  Bool lighting = false;
  // The light set of the constants ("lights" + index) used when lighting.
  UInt lightSet = 0;
  // A pose to blend from, one matrix per bone (may be empty).
  std::vector<Matrix4> previousPose;
  // 0 draws the new pose only; w gives (1 - w) new + w previous.
  Float blendWeight = 0.0f;
  // ARGB kept for the caller; the mesh pass does not read it.
  UInt color = 0xFFFFFFFFu;
};

}  // namespace Engine
