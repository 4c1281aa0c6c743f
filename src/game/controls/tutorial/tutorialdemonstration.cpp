/*
 * Runs the shared demonstration cycle. update waits for a battlefield with open input, then lets
 * the subclass's begin set the source, the tower and the pointer position. After that it advances
 * the phase machine in step and asks isDone after each step. Subclasses supply the endpoints
 * through begin and goal and react through onArrival, onRestart and onHide, while
 * drawDemonstration paints the pointer and the carried tower for their draw.
 */
#include "game/controls/tutorial/tutorialdemonstration.h"

#include <cmath>

#include "common/appservices.h"
#include "game/combat/towerbase.h"
#include "game/controls/battlefield.h"
#include "game/controls/panzoom.h"
#include "math/convert.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

constexpr UInt kPressMode = 1;
constexpr UInt kReleaseMode = 3;

}  // namespace

cTutorialDemonstration::cTutorialDemonstration(Int type, Engine::iXML* element, Float default_speed)
    : cTutorial(type), m_speed(default_speed) {
  // Without an element the speed stays default_speed, the wait's period is never set and there is
  // no pointer.
  if (!element) return;
  fromString(m_speed, element->getAttribute(L"speed"));
  Float timeout = 0.0f;
  fromString(timeout, element->getAttribute(L"timeout"));
  m_wait.setPeriod(timeout);
  Engine::iXML* pointer = nullptr;
  if (element->getChild("pointer", pointer) && pointer) m_pointer = std::make_unique<gfxAnimation2>(pointer);
}

Engine::iXML* cTutorialDemonstration::findElement(Engine::iXML* document, const char* tag) {
  Engine::iXML* element = nullptr;
  return document && document->getChild(tag, element) ? element : nullptr;
}

cTutorialDemonstration::~cTutorialDemonstration() = default;

void cTutorialDemonstration::startPointer(UInt mode) {
  if (!m_pointer) return;
  m_pointer->setMode(mode);
  // Only a mode without the backwards bit rewinds to frame 0; a backwards strip plays on from the
  // frame it holds.
  if ((mode & kAnimationBackwards) == 0) m_pointer->setFrame(0);
  m_pointer->setPlaying(true);
}

void cTutorialDemonstration::onRestart(iBattlefield& game) {
  (void)game;
  m_position = m_source;
}

void cTutorialDemonstration::update(Float dt) {
  if (m_state == kFinished) return;
  iBattlefield* game = getBattlefield();
  if (!game || game->isInputBlocked()) return;
  if (m_state == kStarted) {
    // A refused begin leaves the state started, so begin is tried again on the next update.
    if (!begin(*game)) return;
    startPointer(kPressMode);
    m_phase = kPress;
    m_visible = true;
    m_state = kShowing;
  }
  step(*game, dt);
  // Checked after every step in any phase, so the player acting in the middle of a move ends the
  // step at once.
  if (isDone(*game)) m_state = kFinished;
}

void cTutorialDemonstration::step(iBattlefield& game, Float dt) {
  const Bool stopped = !m_pointer || !m_pointer->isPlaying();
  switch (m_phase) {
    case kPress:
      // Without a pointer, stopped is true at once, so the press and release phases each pass in a
      // single update.
      if (stopped) m_phase = kMove;
      break;
    case kMove: {
      const Vector2 to = goal(game);
      const Vector2 d = to - m_position;
      const Float distance = d.getLength();
      if (distance > 0.0f) {
        const Float angle = std::atan2(d.y, d.x);
        m_position = m_position + Vector2(std::cos(angle) * m_speed, std::sin(angle) * m_speed);
      }
      // From (0,0) to (30,40) at speed 20, a distance of 50 moves the pointer to (12,16), then 30
      // to (24,32), then 10 is at most 20, so it snaps to (30,40) and arrives on that third
      // update.
      if (distance - m_speed <= 0.0f) {
        m_position = to;
        onArrival(game);
        startPointer(kReleaseMode);
        m_phase = kRelease;
      }
      break;
    }
    case kRelease:
      if (stopped) {
        m_wait.restart();
        m_phase = kWait;
      }
      break;
    case kWait:
      if (m_wait.tick(dt)) m_phase = kRestart;
      break;
    case kRestart:
      onRestart(game);
      startPointer(kPressMode);
      m_visible = true;
      m_phase = kPress;
      break;
    default:
      break;
  }
  if (m_pointer) m_pointer->update(dt);
  if (m_tower) {
    m_tower->setPosition(m_position);
    m_tower->update(dt, false);
  }
  // m_visible guards onHide, so it runs once per hide rather than on every held update; visibility
  // only comes back through the restart phase.
  if (isPointerPressed() > 0) {
    if (m_visible) onHide(game);
    m_visible = false;
    m_wait.restart();
    m_phase = kWait;
  }
}

void cTutorialDemonstration::drawDemonstration(iBattlefield& game, Int first_tower_phase, Int last_tower_phase) const {
  if (!m_pointer) return;
  if (m_tower && m_phase >= first_tower_phase && m_phase <= last_tower_phase) {
    const Float zoom = game.getPanZoom() ? game.getPanZoom()->getZoom() : 1.0f;
    m_tower->drawPlatform(zoom);
    m_tower->draw(5, zoom);
  }
  // The pointer is drawn in every phase but the restart; the tower only inside the caller's range.
  if (m_phase <= kWait) m_pointer->drawAt(m_position.x, m_position.y);
}
