// The mesh pass: mesh entries of the frame's batch list drawn between the
// sprite batches with culling, depth, the configured lights and, for a
// skinned mesh posed by an animation, one blend matrix per bone. Also the
// light sets read from the constants.
#include <algorithm>
#include <string>

#include "graphics/cgraphics.h"
#include "log/log.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"
#include "settings/constants.h"

namespace Engine {

using namespace Platform::Gfx;

namespace {

// More than any light set needs; a larger count in the constants is a typo.
constexpr Int kMaxLightSets = 256;
// Cap on the lights read into one set; it also bounds the device light slots that
// setMeshRenderState enables, since light j of a set goes to slot j.
constexpr ULong kMaxLights = 256;

ColorValue toColorValue(const DXColor& c) { return ColorValue{c.r, c.g, c.b, c.a}; }

// Copies the 16 elements of m.m in order into out.m, so element k lands at row k/4, column k%4;
// for example m.m[5] becomes out.m[1][1].
Matrix toGfx(const Matrix4& m) {
  Matrix out;
  std::copy(m.m, m.m + 16, &out.m[0][0]);
  return out;
}

// Keys are named light_<index>_<field> inside the group, so light 2 of group lights0 reads
// lights0/light_2_type, lights0/light_2_diffuse and so on. Colours are assigned only when getColor
// returns true, so a missing colour keeps the Light default.
Light readLight(iConstants& constants, const String& group, ULong index) {
  const String prefix = "light_" + std::to_string(index) + "_";
  Light light;
  ULong type = 0;
  constants.getULong(group, prefix + "type", type, 0);
  // The device knows point, spot and directional lights; anything else
  // (a missing type) stays a point light.
  if (type >= LightType::Point && type <= LightType::Directional) light.type = static_cast<UInt>(type);
  DXColor color;
  if (constants.getColor(group, prefix + "diffuse", color)) light.diffuse = toColorValue(color);
  // Reset so each colour read starts from a default DXColor rather than the value left by the
  // previous key.
  color = DXColor();
  if (constants.getColor(group, prefix + "specular", color)) light.specular = toColorValue(color);
  color = DXColor();
  if (constants.getColor(group, prefix + "ambient", color)) light.ambient = toColorValue(color);
  Vector3 v;
  constants.getVector3(group, prefix + "position", v);
  light.position = Vec3{v.x, v.y, v.z};
  // Reset so the direction read starts from a default Vector3 and not from the position just read.
  v = Vector3();
  constants.getVector3(group, prefix + "direction", v);
  // The y component is negated before normalizing, so a configured (0, 1, 0) becomes (0, -1, 0).
  Vector3 direction(v.x, -v.y, v.z);
  direction.normalize();
  light.direction = Vec3{direction.x, direction.y, direction.z};
  constants.getFloat(group, prefix + "range", light.range, 0.0f);
  constants.getFloat(group, prefix + "falloff", light.falloff, 0.0f);
  constants.getFloat(group, prefix + "attenuation0", light.attenuation0, 0.0f);
  constants.getFloat(group, prefix + "attenuation1", light.attenuation1, 0.0f);
  constants.getFloat(group, prefix + "attenuation2", light.attenuation2, 0.0f);
  constants.getFloat(group, prefix + "theta", light.theta, 0.0f);
  constants.getFloat(group, prefix + "phi", light.phi, 0.0f);
  return light;
}

}  // namespace

// Rebuilds m_light_sets from scratch. lightConfig/count gives the number of sets, and set s lives
// in group lights<s>, so a count of 2 reads lights0 and lights1. Without a constants instance the
// list stays empty, and setMeshRenderState then draws every lit mesh unlit.
void cGraphics::readLightSets() {
  m_light_sets.clear();
  iConstants* constants = iConstants::instance();
  if (!constants) return;
  Int set_count = 0;
  constants->getInt("lightConfig", "count", set_count, 0);
  // A negative count is not clamped here; it simply gives the loop below no iterations.
  if (set_count > kMaxLightSets) {
    logMessage("(WW) Constant lightConfig/count %d is too large; using %d.", set_count, kMaxLightSets);
    set_count = kMaxLightSets;
  }
  for (Int s = 0; s < set_count; ++s) {
    const String group = "lights" + std::to_string(s);
    ULong light_count = 0;
    constants->getULong(group, "count", light_count, 0);
    if (light_count > kMaxLights) {
      logMessage("(WW) Constant %s/count %u is too large; using %u.", group.c_str(), light_count, kMaxLights);
      light_count = kMaxLights;
    }
    LightSet set;
    constants->getColor(group, "ambient", set.ambient);
    // Lights keep their index order, which setMeshRenderState later uses as the device light slot.
    for (ULong j = 0; j < light_count; ++j) set.lights.push_back(readLight(*constants, group, j));
    m_light_sets.push_back(std::move(set));
  }
}

// Every mesh gets counter-clockwise culling and depth test and write with ZFunc Greater. After
// that, either lighting is switched off, or the set's ambient colour is applied and light j of the
// set is placed in device slot j and enabled.
void cGraphics::setMeshRenderState(UInt light_set, Bool lighting) {
  setRenderState(RenderState::CullMode, Cull::Ccw);
  setRenderState(RenderState::ZEnable, 1);
  setRenderState(RenderState::ZWriteEnable, 1);
  setRenderState(RenderState::ZFunc, Cmp::Greater);
  if (lighting && light_set >= m_light_sets.size()) {
    // No such set: the mesh is drawn unlit rather than with a set that
    // does not exist.
    if (!m_light_set_logged)
      logMessage("(WW) A lit mesh asks for light set %u of %u; it is drawn unlit.", light_set,
                 static_cast<UInt>(m_light_sets.size()));
    // Once the flag is set, later misses of this kind are no longer logged.
    m_light_set_logged = true;
    lighting = false;
  }
  if (!lighting) {
    setRenderState(RenderState::Lighting, 0);
    return;
  }
  // Reached only with light_set below m_light_sets.size(), so the index is in range.
  const LightSet& set = m_light_sets[light_set];
  setRenderState(RenderState::Ambient, set.ambient.toARGB());
  setRenderState(RenderState::Lighting, 1);
  for (UInt j = 0; j < set.lights.size(); ++j) {
    m_device->setLight(j, &set.lights[j]);
    m_device->lightEnable(j, true);
  }
}

// Puts back the state that sprite batches draw with after a mesh: point magnification on stage 0,
// the sprite material m_material, the view matrix as the world transform, lighting, culling and
// depth off, and the sprite vertex format.
void cGraphics::restoreSpriteState() {
  setStageState(0, TextureStageState::MagFilter, TexFilter::Point);
  m_device->setMaterial(&m_material);
  const Matrix view = toGfx(m_view);
  m_device->setTransform(TransformState::World, &view);
  setRenderState(RenderState::Lighting, 0);
  setRenderState(RenderState::CullMode, Cull::None);
  setRenderState(RenderState::ZEnable, 0);
  setRenderState(RenderState::ZWriteEnable, 0);
  m_device->setVertexShader(Fvf::Sprite);
}

// Binds the mesh's texture, buffers and vertex format, then sets either one blend matrix per bone
// (animated) or one world matrix, and draws all triangles as a list. With stencil_only the current
// material is left as it is and no blending with previousPose happens.
void cGraphics::drawMeshGeometry(const MeshDrawItem& item, Bool stencil_only) {
  iMesh& mesh = *item.mesh;
  m_device->setTexture(0, item.texture ? item.texture->getTexture() : nullptr);
  m_device->setIndices(mesh.getIndexBuffer(), 0);
  m_device->setStreamSource(0, mesh.getVertexBuffer(), mesh.getVertexStride());
  m_device->setVertexShader(*mesh.getFVF());
  if (!stencil_only) m_device->setMaterial(&item.material);
  // Binding above happens even when a buffer is null; only the draw call and the triangle count
  // are skipped then.
  const Bool drawable = mesh.getIndexBuffer() && mesh.getVertexBuffer();
  if (item.animation) {
    m_device->setRenderState(RenderState::IndexedVertexBlendEnable, 1);
    m_device->setRenderState(RenderState::VertexBlend, VertexBlendMode::Weights3);
    m_device->setRenderState(RenderState::DitherEnable, 1);
    // setTime must run before getCurrentFrame is read, since it computes the pose from item.time
    // and the mesh's bone matrices.
    item.animation->setTime(item.time, mesh.getBoneMatrices());
    const std::vector<Matrix4>& pose = item.animation->getCurrentFrame();
    // Each bone matrix is multiplied on the right by this same placement: the item's world matrix,
    // then the screen transform.
    const Matrix4 placement = item.world * m_screen_transform;
    const Float w = stencil_only ? 0.0f : item.blendWeight;
    // Bone indices are bytes: 256 matrices at most.
    const std::size_t bones = std::min<std::size_t>(pose.size(), 256);
    for (std::size_t i = 0; i < bones; ++i) {
      Matrix4 p = pose[i];
      // With w = 0.25 a bone becomes 0.75 of the current pose plus 0.25 of previousPose. Bones
      // past previousPose.size() use the current pose alone, and a w of 0 or less skips the mix.
      if (w > 0.0f && i < item.previousPose.size()) p = p.scaled(1.0f - w) + item.previousPose[i].scaled(w);
      const Matrix bone = toGfx(p * placement);
      m_device->setTransform(worldMatrix(static_cast<UInt>(i)), &bone);
    }
    if (drawable) {
      m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, mesh.getVertexCount(), 0,
                                     mesh.getTriangleCount());
      m_triangle_count += mesh.getTriangleCount();
    }
    // The blend states are turned off again so the draws that follow are not blended.
    m_device->setRenderState(RenderState::DitherEnable, 0);
    m_device->setRenderState(RenderState::VertexBlend, VertexBlendMode::Disable);
    m_device->setRenderState(RenderState::IndexedVertexBlendEnable, 0);
    return;
  }
  const Matrix world = toGfx(item.world * m_screen_transform);
  m_device->setTransform(TransformState::World, &world);
  if (drawable) {
    m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, mesh.getVertexCount(), 0, mesh.getTriangleCount());
    m_triangle_count += mesh.getTriangleCount();
  }
}

// A batch whose item has no mesh still restores the sprite buffers and state, so the sprite
// batches after it draw as before.
void cGraphics::drawMeshEntry(const RenderBatch& batch) {
  const MeshDrawItem& item = *batch.mesh;
  if (item.mesh) {
    setMeshRenderState(item.lightSet, item.lighting);
    setFilter(batch.flags);
    drawMeshGeometry(item, false);
  }
  // The mesh path replaced the index buffer and stream 0, so the sprite buffers are bound again
  // before the sprite state.
  m_device->setIndices(m_sprite_index_buffer, 0);
  m_device->setStreamSource(0, m_sprite_vertex_buffer, sizeof(SpriteVertex));
  restoreSpriteState();
}

}  // namespace Engine
