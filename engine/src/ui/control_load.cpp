// Reading a control from its element: the view's keys, the control's, then
// the visual state's, all from the same element.
#include "math/convert.h"
#include "math/mathutil.h"
#include "ui/control.h"
#include "xml/xml.h"

namespace Engine {

void cControl::load(iXML* element) {
  cView::load(element);

  // Always through setDeep: a control without "deep" goes to depth 0 and
  // takes its children along.
  Float deep = 0.0f;
  fromString(deep, element->getAttribute(L"deep"));
  setDeep(deep);

  // Straight into the fields; an absent key keeps the field.
  fromString(m_position, element->getAttribute(L"position"));
  fromString(m_size, element->getAttribute(L"size"));
  fromString(m_angle, element->getAttribute(L"angle"));
  fromString(m_tile, element->getAttribute(L"tile"));
  fromString(m_color, element->getAttribute(L"color"));
  fromString(*m_alpha, element->getAttribute(L"alpha"));
  fromString(m_render_type, element->getAttribute(L"RenderType"));
  if (m_tile.x > 0.0f && m_tile.y > 0.0f) m_render_type |= QuadFlag::Mirror;
  fromString(m_inverce_x, element->getAttribute(L"InverceX"));
  fromString(m_inverce_y, element->getAttribute(L"InverceY"));
  fromString(m_double_anim_render, element->getAttribute(L"DoubleAnimRender"));
  fromString(m_multi_sprites, element->getAttribute(L"MultiSprites"));
  // Given in degrees, kept in radians; the stored value is converted again
  // on every load, present or not.
  fromString(m_pitch, element->getAttribute(L"pitch"));
  m_pitch *= mathDegToRad;
  fromString(m_yaw, element->getAttribute(L"yaw"));
  m_yaw *= mathDegToRad;
  fromString(m_scale, element->getAttribute(L"scale"));
  fromString(m_lighting_enable, element->getAttribute(L"LightingEnable"));
  fromString(m_light_table, element->getAttribute(L"LightTable"));
  fromString(m_ambient_color, element->getAttribute(L"AmbientColor"));
  fromString(m_specular_color, element->getAttribute(L"SpecularColor"));
  fromString(m_emissive_color, element->getAttribute(L"EmissiveColor"));
  fromString(m_power, element->getAttribute(L"Power"));
  fromString(m_anim_blend_time, element->getAttribute(L"AnimBlendTime"));
  fromString(m_is_aniblend, element->getAttribute(L"IsAniblend"));

  cState::load(element);
  m_dirty = true;
}

}  // namespace Engine
