#pragma once
// One entry of the effect list "particles/particles.xml": the loaded effect
// file and how emitters of it start and repeat.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"
#include "platform/particles/pyro.h"
#include "resource/hold_budget.h"

struct cParticleEffect {
  // The effect file's size, charged to the budget of what the game holds
  // before the kit reads it, for as long as the file is held.
  Engine::cHoldCharge charge;
  // Null when the file could not be opened or loaded, or was past the budget.
  std::unique_ptr<PyroParticles::IPyroFile> file;
  // The list's name of the file, which the log names.
  String file_name;
  // Where an emitter stands when the caller gives no position.
  Vector2 position;
  // Handed to every new kit emitter as its offset.
  Vector2 offset;
  // Runs: -1 endless; below 2 one run. The list gives -1 to 10; beyond
  // that the entry keeps one run.
  Int loop = 1;
  // Pause between runs in seconds (whole seconds when an emitter is made),
  // 0 to 10 in the list.
  Float period = 0.0f;
  // The pause, and the first start, are a random whole number of seconds
  // below period.
  Bool random = false;
};
