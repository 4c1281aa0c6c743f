/*
 * Keeps each shown control in one draw set ordered by depth, and gives controls setters that mark
 * them dirty only when a value changes. Moving a control or changing its depth carries the
 * controls beneath it along by the same amount. A depth change takes the control out of the draw
 * set and puts it back, so the set stays ordered. Controls also hit-test points against their
 * rotated box and run update callbacks until each one reports it is done.
 */
#include "ui/control.h"

#include "math/mathutil.h"

namespace Engine {

Bool ControlDepthLess::operator()(const cControl* a, const cControl* b) const {
  if (a->getDeep() != b->getDeep()) return a->getDeep() < b->getDeep();
  // Equal depths fall back to the address, so two distinct controls at the same depth are both
  // kept in the set and each can be found again.
  return a < b;
}

ControlDrawSet& controlDrawSet() {
  // One set for the whole program, made on first use.
  static ControlDrawSet set;
  return set;
}

// A new control starts fully opaque.
cControl::cControl(cView* parent) : cView(parent) { m_transparency = 1.0f; }

cControl::cControl(const cControl& other)
    : cView(other),
      cState(other),
      m_color(other.m_color),
      m_angle(other.m_angle),
      m_position(other.m_position),
      m_size(other.m_size),
      m_tile(other.m_tile),
      m_render_type(other.m_render_type),
      m_anim_time(other.m_anim_time),
      m_inverce_x(other.m_inverce_x),
      m_inverce_y(other.m_inverce_y),
      m_double_anim_render(other.m_double_anim_render),
      m_multi_sprites(other.m_multi_sprites),
      m_lighting_enable(other.m_lighting_enable),
      m_scale(other.m_scale),
      m_yaw(other.m_yaw),
      m_pitch(other.m_pitch),
      m_light_table(other.m_light_table),
      m_ambient_color(other.m_ambient_color),
      m_specular_color(other.m_specular_color),
      m_emissive_color(other.m_emissive_color),
      m_power(other.m_power),
      m_anim_blend_time(other.m_anim_blend_time),
      m_is_aniblend(other.m_is_aniblend),
      m_deep(other.m_deep) {}

cControl::~cControl() {
  controlDrawSet().erase(this);
  cView::onHide();
  controlDrawSet().erase(this);
}

void cControl::onShow() {
  controlDrawSet().insert(this);
  cView::onShow();
}

void cControl::onHide() {
  controlDrawSet().erase(this);
  cView::onHide();
}

void cControl::onTransparencyChanged() {
  // Any change of transparency marks the control dirty before the view handles it.
  m_dirty = true;
  cView::onTransparencyChanged();
}

template <class T>
void cControl::change(T& field, const T& value) {
  // Setting the value a field already holds leaves the dirty flag untouched.
  if (field == value) return;
  field = value;
  m_dirty = true;
}

void cControl::setAngle(const Float& value) { change(m_angle, value); }
void cControl::setAlpha(const Float& value) { change(*m_alpha, value); }
void cControl::setSize(const Vector2& value) { change(m_size, value); }
void cControl::setAnimTime(const Float& value) { change(m_anim_time, value); }
void cControl::setTile(const Vector2& value) { change(m_tile, value); }
void cControl::setInverceX(const Bool& value) { change(m_inverce_x, value); }
void cControl::setInverceY(const Bool& value) { change(m_inverce_y, value); }
void cControl::setDoubleAnimRender(const Bool& value) { change(m_double_anim_render, value); }
void cControl::setMultiSprites(const Bool& value) { change(m_multi_sprites, value); }
void cControl::setColor(const DXColor& value) { change(m_color, value); }
void cControl::setScale(const Vector3& value) { change(m_scale, value); }
void cControl::setYaw(const Float& value) { change(m_yaw, value); }
void cControl::setPitch(const Float& value) { change(m_pitch, value); }
void cControl::setLightingEnable(const Bool& value) { change(m_lighting_enable, value); }
void cControl::setLightTable(const Int& value) { change(m_light_table, value); }
void cControl::setAmbientColor(const DXColor& value) { change(m_ambient_color, value); }
void cControl::setSpecularColor(const DXColor& value) { change(m_specular_color, value); }
void cControl::setEmissiveColor(const DXColor& value) { change(m_emissive_color, value); }
void cControl::setPower(const Float& value) { change(m_power, value); }

void cControl::setPosition(const Vector2& position) {
  // The argument may be this control's own field.
  const Vector2 target = position;
  // Children move by the same delta: moving from (10,10) to (15,12) sends a child at (20,20) to
  // (25,22), and that child's children move likewise.
  const Vector2 delta = target - m_position;
  // The walk goes over a copy, so it does not depend on m_children staying unchanged while the
  // children are moved.
  for (cView* child : std::set<cView*>(m_children)) {
    // Only controls have a position; a plain view under a control is left.
    if (!child->isControl()) continue;
    cControl* control = static_cast<cControl*>(child);
    control->setPosition(control->m_position + delta);
    control->m_dirty = true;
  }
  m_position = target;
  m_dirty = true;
}

void cControl::setDeep(const Float& deep) {
  const Float target = deep;
  const Float delta = target - m_deep;
  for (cView* child : std::set<cView*>(m_children)) {
    if (!child->isControl()) continue;
    cControl* control = static_cast<cControl*>(child);
    control->setDeep(control->m_deep + delta);
    control->m_dirty = true;
  }
  // The set is ordered by depth: a member must leave it while its depth
  // changes, or it could never be found (and erased) again.
  ControlDrawSet& set = controlDrawSet();
  const auto found = set.find(this);
  // A control that is not in the set only has its depth stored.
  if (found != set.end()) {
    set.erase(found);
    m_deep = target;
    set.insert(this);
  }
  m_deep = target;
  m_dirty = true;
}

Bool cControl::containsPoint(const Vector2& point) {
  const Vector2 d = point - m_position;
  const Float a = getAngle() * mathDegToRad;
  Vector2 turned = d;
  if (a != 0.0f) {
    const Float c = mathCos(a);
    const Float s = mathSin(a);
    // The offset from the centre is rotated by the angle, which is given in degrees, and then
    // tested against half the size.
    turned = Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
  }
  const Vector2 h = getSize().scaledBy(0.5f);
  // Edges count as inside: a control of size (40,20) at angle 0 takes offsets from (-20,-10) to
  // (20,10).
  return -h.x <= turned.x && turned.x <= h.x && -h.y <= turned.y && turned.y <= h.y;
}

void cControl::markDirty(Bool refresh_now) {
  m_dirty = true;
  if (refresh_now) refresh();
}

void cControl::addUpdateFunction(UpdateFunction function) {
  if (function) m_update_functions.push_back(function);
}

void cControl::runUpdateFunctions() {
  // By index: a callback may append further callbacks.
  for (std::size_t i = 0; i < m_update_functions.size();) {
    // A callback that returns true is removed; one that returns false stays for the next run.
    if (m_update_functions[i](this))
      m_update_functions.erase(m_update_functions.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace Engine
