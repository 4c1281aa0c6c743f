#pragma once
// A live particle effect of the game: one kit emitter with the game's life
// cycle (a grace second before the end of a run is looked for, a number of
// runs, whole-second pauses between them, an optional random pause) and the
// point it follows. Made by cExplodingManager (spawnEffect, createEmitter).
//
// States: 0 running, 1 waiting to restart, 2 idle (a holder sets it for an
// effect that only moves its live particles until reset, such as a gun's
// fire). reset returns to 0.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"
#include "platform/particles/pyro.h"
#include "system/matrix.h"

class cEmitter {
 public:
  enum State : Int { kRunning = 0, kWaiting = 1, kIdle = 2 };

  // The kit emitter is owned; the position is copied (null: the emitter stays
  // where it is). A caller-owned emitter leaves the manager's list of created
  // emitters when deleted.
  cEmitter(std::unique_ptr<PyroParticles::IPyroParticleEmitter> emitter, const Vector2* position, Bool callerOwned);
  virtual ~cEmitter();
  cEmitter(const cEmitter&) = delete;
  cEmitter& operator=(const cEmitter&) = delete;

  // loops runs (-1 endless), whole-second pauses; a random effect starts
  // waiting a random whole number of seconds below period (0 below 1 s).
  void setRuns(Int loops, Int period, Bool random);

  // One step of dt seconds (at most 0.3); true while the emitter lives.
  virtual Bool update(Float dt);
  // Running from time 0 with every particle gone.
  virtual void reset();
  // Every particle (budget below 0) or about budget of them, chosen at random.
  virtual void draw(Int budget);

  Bool isAlive() const;
  // Asks for the kit emitter's first lines ahead of its step.
  void prefetchKit() const;
  // The point followed from now on; null: the emitter stays where it is.
  void setPosition(const Vector2* position);
  // The transform's translation, handed to the kit emitter.
  void setTranslation(const Vector2& position);
  // The transform's rotation about (0, 0, 1), handed to the kit emitter.
  void setAngle(Float radians);
  Vector2 getTranslation() const;
  // An angle added to the direction of emission.
  void setDirection(Float radians);
  // Factors the particles' colours are multiplied by (a banner fading out).
  void setColorFactor(Float r, Float g, Float b, Float a);

  Int getState() const { return m_state; }
  void setState(Int state) { m_state = state; }
  Float getTime() const { return m_time; }
  Int getLoops() const { return m_loops; }
  Float getDelay() const { return m_delay; }
  Bool isCallerOwned() const { return m_caller_owned; }
  PyroParticles::IPyroParticleEmitter* getKitEmitter() const { return m_emitter.get(); }

 private:
  void applyTransform();

  std::unique_ptr<PyroParticles::IPyroParticleEmitter> m_emitter;
  Bool m_caller_owned;
  Int m_state = kRunning;
  Float m_time = 0.0f;
  Float m_delay = 1.0f;
  Bool m_random = false;
  Int m_loops = 1;
  Int m_period = 0;
  // Held here rather than on the heap: every step reads it.
  Vector2 m_position;
  Bool m_has_position;
  // Held here too, after what a step reads: one block fewer per emitter.
  cMatrix m_transform;
};
