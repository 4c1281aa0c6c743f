/*
 * Wraps a particle-kit emitter in the game's run cycle. update limits the step and advances the
 * kit emitter, following the held point if there is one. It then moves a state machine: a running
 * emitter whose grace delay has passed and whose particles are gone uses up a run. If runs remain,
 * it waits out the pause, and reset starts it again. isAlive tells the manager when the emitter
 * may be dropped, and the transform and direction calls only pass their values on to the kit
 * emitter.
 */
#include "common/emitter.h"

#include <algorithm>

#include "common/explodingmanager.h"
#include "math/random.h"

namespace {

// Longest step an emitter takes, whatever the frame's time.
constexpr Float kMaxStep = 0.3f;

}  // namespace

cEmitter::cEmitter(std::unique_ptr<PyroParticles::IPyroParticleEmitter> emitter, const Vector2* position,
                   Bool callerOwned)
    : m_emitter(std::move(emitter)),
      m_caller_owned(callerOwned),
      m_position(position ? *position : Vector2()),
      m_has_position(position != nullptr),
      m_transform(0.0f, 0.0f, 1.0f, 0.0f) {
  // The constructor takes its axis as the translation too.
  m_transform.setTranslation(0.0f, 0.0f, 0.0f);
}

cEmitter::~cEmitter() {
  // The manager's list of created emitters holds raw pointers, so an emitter left in it after
  // deletion would still be stepped by updateAll.
  if (m_caller_owned) cExplodingManager::unregisterEmitter(this);
}

void cEmitter::setRuns(Int loops, Int period, Bool random) {
  m_loops = loops;
  m_period = period;
  m_random = random;
  if (m_random) {
    m_state = kWaiting;
    // Because it starts in the waiting state, a random emitter first sits out its random pause
    // instead of starting at once.
    m_delay = static_cast<Float>(randomInt(0, m_period));
  }
}

Bool cEmitter::update(Float dt) {
  // A long frame is cut short: a 1 s stall becomes a 0.3 s step, so effects slow down instead of
  // jumping ahead.
  dt = std::min(dt, kMaxStep);
  m_time += dt;
  m_emitter->BeginStep(m_time, dt);
  if (m_has_position) {
    // The last argument is true only while the emitter is running.
    m_emitter->AdvanceTo(m_time, dt, m_position.x, m_position.y, 0.0f, m_state == kRunning);
  } else {
    m_emitter->Advance(m_time, dt);
  }
  if (m_state == kRunning) {
    if (m_delay > 0.0f) m_delay -= dt;
    if (m_delay <= 0.0f && !m_emitter->HasParticles()) {
      // Example: with loops 2 and period 3, the first end leaves loops at 1 and waits 3 s. The
      // second end leaves 0; the state stays running, and isAlive turns false once no particles
      // remain. At -1 the count never changes.
      if (m_loops > 0) --m_loops;
      if (m_loops == -1 || m_loops > 0) {
        m_state = kWaiting;
        m_delay = m_random ? static_cast<Float>(randomInt(0, m_period)) : static_cast<Float>(m_period);
      }
    }
  } else if (m_state == kWaiting) {
    m_delay -= dt;
    if (m_delay <= 0.0f) reset();
  }
  return isAlive();
}

void cEmitter::reset() {
  m_state = kRunning;
  m_time = 0.0f;
  // This gives the grace second before update looks for the end of the new run.
  m_delay = 1.0f;
  m_emitter->Restart();
}

void cEmitter::draw(Int budget) {
  if (budget < 0) {
    m_emitter->DrawAll();
  } else {
    m_emitter->DrawSome(budget, 1);
  }
}

void cEmitter::prefetchKit() const {
  // What its step reads, its placement, its first layer's state and that
  // layer's particles (when it has few), lies within the first eight lines.
  const char* kit = reinterpret_cast<const char*>(m_emitter.get());
  // Eight requests, at offsets 0, 64, and so on up to 448.
  for (std::size_t offset = 0; offset < 512; offset += 64) __builtin_prefetch(kit + offset);
}

Bool cEmitter::isAlive() const {
  // Runs still to come or a pending wait or grace keep the emitter alive even with no particles
  // left.
  if (m_loops > 0 || m_loops == -1 || m_delay > 0.0f) return true;
  return m_emitter->HasParticles();
}

void cEmitter::setPosition(const Vector2* position) {
  m_has_position = position != nullptr;
  if (position) m_position = *position;
}

void cEmitter::setTranslation(const Vector2& position) {
  // The z translation is kept; only x and y change.
  m_transform.setTranslation(position.x, position.y, m_transform.get(2, 3));
  applyTransform();
}

Vector2 cEmitter::getTranslation() const { return Vector2(m_transform.get(0, 3), m_transform.get(1, 3)); }

void cEmitter::setAngle(Float radians) {
  m_transform.setAngle(radians);
  applyTransform();
}

void cEmitter::setDirection(Float radians) { m_emitter->SetAngle(radians); }

void cEmitter::setColorFactor(Float r, Float g, Float b, Float a) { m_emitter->SetColorFactor(r, g, b, a); }

void cEmitter::applyTransform() {
  const Float* values = m_transform.getTransform();
  Float matrix[3][4];
  // The twelve values are copied in order into the 3 by 4 array that SetTransform takes.
  std::copy(values, values + 12, &matrix[0][0]);
  m_emitter->SetTransform(matrix);
}
