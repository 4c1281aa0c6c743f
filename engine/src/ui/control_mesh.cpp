// The mesh record of a control and the blend from one skeletal animation
// into the next.
#include "core/timer.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "ui/control.h"

namespace Engine {

namespace {

Platform::Gfx::ColorValue withAlphaScaled(const DXColor& color, Float factor) {
  Platform::Gfx::ColorValue value;
  value.r = color.r;
  value.g = color.g;
  value.b = color.b;
  value.a = color.a * factor;
  return value;
}

}  // namespace

void cControl::getMeshRenderInfo(MeshDrawItem& item) {
  item.mesh = m_mesh;
  item.animation = m_animation;
  item.texture = m_picture;
  item.reserved0 = 0;
  // The control's animation time mapped onto the animation's own length.
  if (m_animation && hasLength()) item.time = m_animation->getDuration() * m_anim_time / m_anim_length;

  // Mirrors y and z, then scale, yaw, pitch and the place (depth as z).
  Matrix4 mirror, scaling, yaw, pitch, translation;
  mirror.fromAxes(Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0, 0, -1), Vector3(0, 0, 0));
  scaling.makeScaling(m_scale);
  yaw.makeRotation(Vector3(0, 1, 0), -m_yaw);
  pitch.makeRotation(Vector3(1, 0, 0), -m_pitch);
  translation.makeTranslation(Vector3(m_position.x, m_position.y, m_deep));
  item.world = mirror * scaling * yaw * pitch * translation;

  item.lighting = m_lighting_enable;
  item.lightSet = static_cast<UInt>(m_light_table);
  item.reserved1 = 0;

  const Float transparency = getEffectiveTransparency();
  item.material.diffuse = withAlphaScaled(m_color, transparency);
  item.material.ambient = withAlphaScaled(m_ambient_color, transparency);
  item.material.specular = withAlphaScaled(m_specular_color, transparency);
  item.material.emissive = withAlphaScaled(m_emissive_color, transparency);
  item.material.power = m_power;
  item.color = DXColor(m_color.r, m_color.g, m_color.b, *m_alpha * transparency).toARGB();
}

void cControl::setMesh(iMesh* mesh) {
  if (mesh != m_mesh) {
    m_anim_blend_time_left = 0.0f;
    m_mesh_item.blendWeight = 0.0f;
  }
  cState::setMesh(mesh);
}

void cControl::setAnimation(cAnimation* animation) {
  if (!m_is_aniblend || !m_animation || !m_mesh_item.mesh || !m_mesh) {
    cState::setAnimation(animation);
    m_mesh_item.blendWeight = 0.0f;
    return;
  }
  if (!isVisible()) {
    m_anim_blend_time_left = 0.0f;
    m_mesh_item.blendWeight = 0.0f;
    cState::setAnimation(animation);
    return;
  }
  // The pose to blend from needs one bind matrix per track; a mesh without
  // them (or with another skeleton) switches without a blend.
  const std::vector<Matrix4>* bones = m_mesh->getBoneMatrices();
  if (bones && !bones->empty() && bones->size() == m_animation->getTracks().size()) {
    m_anim_blend_time_left = m_anim_blend_time;
    m_mesh_item.blendWeight = 1.0f;
    m_animation->setTime(m_animation->getLastTime() + 0.01f, bones);
    m_mesh_item.previousPose = m_animation->getCurrentFrame();
  } else {
    m_anim_blend_time_left = 0.0f;
    m_mesh_item.blendWeight = 0.0f;
    m_mesh_item.previousPose.clear();
  }
  cState::setAnimation(animation);
}

void cControl::update() {
  if (m_is_aniblend) {
    if (m_anim_blend_time_left > 0.0f) {
      const Float delta = iTime::instance() ? iTime::instance()->getDelta() : 0.0f;
      m_anim_blend_time_left -= delta;
      if (m_anim_blend_time_left < 0.0f) m_anim_blend_time_left = 0.0f;
    }
    m_mesh_item.blendWeight = m_anim_blend_time > 0.0f ? m_anim_blend_time_left / m_anim_blend_time : 0.0f;
  }
  cView::update();
}

}  // namespace Engine
