/*
 * Reads the track from the button child of the layout element: orientation, start, length and
 * value range. The value is kept clamped to that range, a drag point is mapped to a value along
 * the track, and at draw time the value is mapped back to a knob position. The track rectangle is
 * stored without the origin and widens the button's own hit area, so a press beside the knob
 * captures the pointer and then drags it.
 */
#include "system/gui/guislider.h"

#include "math/convert.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

// The track lies on the screen; its values are volumes and the like.
constexpr Float kMaxCoordinate = 100000.0f;
constexpr Int kMaxLength = 100000;
constexpr Float kMaxValue = 1000000.0f;

}  // namespace

guiSlider::guiSlider(Int id, Engine::iXML* element) : guiButton(id, element) { loadTrack(element); }

guiSlider::guiSlider(Int id, Engine::iXML* parent, const String& tag) : guiButton(id, parent, tag) {
  Engine::iXML* element = nullptr;
  // With no such child the track stays unset, and only the button itself is hit.
  if (parent && parent->getChild(tag, element)) loadTrack(element);
}

void guiSlider::loadTrack(Engine::iXML* element) {
  Engine::iXML* states = nullptr;
  // Without a button child the defaults stay: horizontal, length 0, range 0..0 and no track
  // rectangle.
  if (!element || !element->getChild("button", states)) return;
  fromString(m_vertical, states->getAttribute(L"vertical"));
  const char* const file = states->getFileName().c_str();
  readInRange(*states, L"position", m_track_position, -kMaxCoordinate, kMaxCoordinate, file);
  readInRange(*states, L"length", m_length, 0, kMaxLength, file);
  readInRange(*states, L"min", m_min, -kMaxValue, kMaxValue, file);
  readInRange(*states, L"max", m_max, -kMaxValue, kMaxValue, file);
  // The band is centred across the line: a vertical track at (500, 100) with length 300 gives x
  // 480..520 and y 100..400, cut to whole numbers by the Int casts.
  const Float half = static_cast<Float>(kTrackThickness / 2);
  const Float x = static_cast<Float>(static_cast<Int>(m_vertical ? m_track_position.x - half : m_track_position.x));
  const Float y = static_cast<Float>(static_cast<Int>(m_vertical ? m_track_position.y : m_track_position.y - half));
  const Float along = static_cast<Float>(m_length), across = static_cast<Float>(kTrackThickness);
  m_track = std::make_unique<Rect>(x, y, x + (m_vertical ? across : along), y + (m_vertical ? along : across));
}

void guiSlider::setValue(Float value) {
  m_value = value;
  // Min is checked before max, so when min exceeds max the value ends at max.
  if (m_value < m_min) m_value = m_min;
  if (m_value > m_max) m_value = m_max;
}

void guiSlider::setRange(Float min, Float max) {
  m_min = min;
  m_max = max;
  // The current value is clamped again into the new range.
  setValue(m_value);
}

void guiSlider::drag(const Vector2& point) {
  // A track of no length has no place to point at.
  if (m_length <= 0) return;
  // Distance from the track start with the origin removed: with length 200, range 0..1, start x
  // 100 and origin 0, a pointer at x 150 gives d 50 and value 0.25; points past either end are
  // clamped.
  const Float d = m_vertical ? point.y - m_origin.y - m_track_position.y : point.x - m_origin.x - m_track_position.x;
  setValue(m_min + d * (m_max - m_min) / static_cast<Float>(m_length));
}

Bool guiSlider::hitTest(const Vector2& point) {
  if (guiButton::hitTest(point)) return true;
  // The track has no origin in it, so the point is moved into the same space first.
  return m_track && m_track->contains(Vector2(point.x - m_origin.x, point.y - m_origin.y));
}

Vector2 guiSlider::knobPosition() const {
  Vector2 knob = m_track_position + m_origin;
  // An empty range would divide by zero below.
  if (m_max == m_min) return knob;
  const Float along = (m_value - m_min) * static_cast<Float>(m_length) / (m_max - m_min);
  if (m_vertical)
    knob.y += along;
  else
    knob.x += along;
  return knob;
}

void guiSlider::draw() {
  if (!m_current_sprite) return;
  const Vector2 knob = knobPosition();
  // knobPosition includes the origin, so it is taken off again before the sprite gets it.
  m_current_sprite->setPosition(Vector2(knob.x - m_origin.x, knob.y - m_origin.y));
  guiButton::draw();
}
