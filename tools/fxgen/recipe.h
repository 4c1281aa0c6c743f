#pragma once
// Effect recipes (data/fx/effects.xml) and what fxgen makes of them: one
// effect file per effect and the effect list "particles/particles.xml".
//
// <effects atlas="particles/shapes.pba" max_particles="4000">
//   <effect name="hit_ground" loop="1" run="0.05" position="512 -20" ...>
//     <layer shape="puff" blend="alpha" burst="6" life="0.45" .../>
//   </effect>
// </effects>
//
// A value is a number, or "time:value" pairs for a curve ("0:1 1:1.8"); a
// colour is "rrggbb" or "time:rrggbb" pairs; smooth="1" makes an element's
// curves smooth. Angles are radians, sizes and distances pixels, times
// seconds. pyro_semantics.h says what each slot does.
//
// <effects>: atlas (the atlas file every shape comes from), max_particles.
// <effect>: name, loop (-1 endless, else 1 to 10 runs), period (0 to 10 s;
//   the game holds both to these ranges), random, position, offset (all
//   four copied into the effect list), run (kEmitterRunTime; 0 emits for
//   ever), seed (kEmitterSeedSalt), area "w h" (E6, E7), angle (E8), alpha
//   (E9), rate_scale (E1), size_scale (E3); over the emitter's time.
// <layer>: name, shape (an atlas picture; none: plain quads), blend "alpha"
//   or "add", burst, frames "random" or "life", attached, align (flags);
//   rate (L1, emitter time); at birth: life, life_rand, size, size_rand,
//   speed, speed_rand, cone, spin, spin_rand, start_angle, start_angle_rand;
//   over the particle's life (0..1): size_life, speed_life, gravity, wind,
//   color, alpha_life. A layer may hold <emitter> elements: emitters each of
//   its particles carries (run, seed, area, angle, alpha, rate_scale,
//   size_scale and their own layers).
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/pyro.h"
#include "xml.h"

namespace FxGen {

struct EmitterRecipe;

struct LayerRecipe {
  PyroParticles::LayerRecord record;  // its nested emitters are in nested
  std::string shape;                  // empty: plain quads
  std::vector<EmitterRecipe> nested;
};

struct EmitterRecipe {
  PyroParticles::EmitterRecord record;  // its layers are in layers
  std::vector<LayerRecipe> layers;
};

struct EffectRecipe {
  std::string name;
  std::string fileName;  // particles/<name>.pyro
  std::optional<std::string> position;
  std::optional<std::string> offset;
  int loop = 1;
  std::optional<std::string> period;
  bool random = false;
  EmitterRecipe emitter;
};

struct EffectList {
  std::string atlas;
  std::string maxParticles;
  std::vector<EffectRecipe> effects;
};

// Throws std::runtime_error naming the file and line of the first fault:
// unknown elements or attributes, values that do not read, repeated names,
// and effects that would never end although they play a number of runs.
EffectList readRecipes(const DataKit::cXmlElement& root, const std::string& fileName);

// The effect file of one recipe (version 0x28000, shapes from the atlas).
PyroParticles::EffectFileContent makeEffectFile(const EffectRecipe& recipe, const std::string& atlas);
// The text of "particles/particles.xml".
std::string makeEffectList(const EffectList& list);
// "particles/" + the name with every character other than a-z, 0-9 and '_'
// turned into '_' + ".pyro".
std::string effectFileName(const std::string& effectName);

}  // namespace FxGen
