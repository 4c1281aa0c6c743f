/*
 * Builds a part's strip from its element and reads its offset. It draws the strip at the world
 * position and angle that place last stored.
 */
#include "game/combat/animparts.h"

#include <cmath>

#include "system/datavalue.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

constexpr Float kMaxOffset = 1000.0f;

}  // namespace

cAnimParts::cAnimParts(Engine::iXML* element) : m_animation(std::make_unique<gfxAnimation2>(element)) {
  // A null element keeps the zero offset; a read offset is held within plus or minus 1000 pixels
  // on each axis.
  if (element) readInRange(*element, L"position", m_offset, -kMaxOffset, kMaxOffset, element->getFileName().c_str());
  m_animation->setPlaying(true);
  m_steps = m_animation->getFrameCount() > 1;
}

cAnimParts::~cAnimParts() = default;

void cAnimParts::setColour(UInt colour) { m_animation->setColor(colour); }

void cAnimParts::step(Float dt) { m_animation->update(dt); }

void cAnimParts::draw() { m_animation->drawTransformed(m_world_position.x, m_world_position.y, m_angle, 1.0f, 0.0f); }
