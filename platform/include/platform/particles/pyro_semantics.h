#pragma once
// What our particle runtime makes of an effect file: the one place that gives
// the curves and raw words of pyro_format.h their meaning. The runtime and the
// effect tool (tools/fxgen) both name slots through this header.
//
// Time. A live emitter is advanced with its time t (seconds since its last
// restart) and the step dt. "Emitter time" curves are evaluated at t; "birth"
// curves at the emitter time when a particle is born; "age" curves at the
// particle's age as a fraction of its life, 0 at birth and 1 at death.
//
// Runs. An emitter emits while t is below its run time (kEmitterValueC as a
// float; 0 or less: for ever). So a one-run effect stops emitting by itself,
// and once its last particle died HasParticles turns false; Restart begins a
// new run. Each layer emits L1 particles a second (times E1), spread evenly
// over the step, plus a burst of kLayerValueA particles at the first step of a
// run in which emitting is allowed. A live emitter emits only while its emit
// flag (given by AdvanceTo; Advance keeps the last one) is set.
//
// Placement. The emitter's origin (AdvanceTo) plus its offset (SetOffset) is
// carried through its 3 x 4 transform (SetTransform) to the emission point.
// Particles are born spread uniformly over an E6 x E7 rectangle centred there
// (axes turned by the transform), along a step from the previous emission
// point to the new one, so fast-moving emitters leave even trails. The
// direction of emission is E8 + the angle given by SetAngle + the transform's
// rotation, spread uniformly over a cone L9 wide around it; angle 0 is +x and
// positive angles turn towards +y (the screen's down).
//
// Particles. life = (L2 +- L3) x E2, size = (L4 +- L18) x E3 (the longer side
// of the particle's picture in pixels), speed = (L6 +- L7) x E4 and spin =
// (L11 +- L12) x E5, each drawn at birth ("+-" a uniform draw within that
// range); the start angle is L17 plus a uniform draw from [0, L20). Each step a particle's
// velocity gains the gravity L10 (px/s^2 towards +y) and the wind L19 (px/s^2
// towards +x), and it moves by its velocity times L8. Its size is multiplied
// by L5; its colour is L13, L14, L15 and its alpha L16, times E9 (at the
// emitter's time) and the colour factor (SetColorFactor). A layer with
// kLayerFollowsEmitter keeps its particles placed relative to the emission
// point, so they move with it; kLayerAlignToMotion turns each particle along
// its velocity (for streaks). A particle shows frame kLayerValueB = 0: a
// random frame of its shape, 1: the frames one after another over its life.
// A layer without a shape draws plain quads in the particle's colour; a shape
// without a texture draws nothing.
//
// Nested emitters. Each particle of a layer carries one live instance of each
// emitter nested in that layer, placed at the particle and emitting while the
// particle lives (with the particle's age as its time); its particles live on
// after the carrier died. HasParticles and GetParticleCount count them.
//
// Limits. One top-level emitter with everything nested in it holds at most
// kMaxLiveParticles particles, each nested emitter a particle carries counting
// as 1 + its layers; births beyond that are dropped, and one step tries no
// more births than that. Values that are not finite numbers count as 0; a
// particle whose life is not above 0 is not born.
//
// What a screen draws. A layer's particles are never larger than its largest
// size key plus its largest size spread, times its emitter's largest size
// multiplier and its own largest size over life (curves stay within their
// keys), whatever size and burst a file gives them. All the live emitters of
// one library together (the game's one library: the screen's effects) hold
// at most kMaxLibraryParticles particles, counted as above, and particles
// that may cover at most kMaxLibraryArea pixels at the largest scale they
// are drawn at (SetDrawScale), each particle counting the square of its
// layer's largest size; births beyond either are dropped, so a particle
// larger than all those pixels is never born. The files taking the room a
// birth was dropped for say so once (IPyroFile::TakeLimited): those holding
// at least a sixteenth of either figure, or the one holding the most when
// none does, and a file whose particle alone passes what an emitter or the
// library holds. Each emitter drawn once, a
// frame submits no more quads and pixels than that. Births dropped are not tried; a birth that does
// not live takes room until its emitter's next step, so the emitters, stepped
// once each, try at most kMaxLibraryParticles births together.
//
// Drawing. Particles are drawn as quads, layer by layer in birth order, with
// the layer's blend pair (source SRCALPHA or ONE from sourceAlpha, destination
// ONE or INVSRCALPHA from additive). Meshes are read and checked, never drawn.
// Randomness comes from each emitter's own generator, seeded from the
// library's seed (SetRandomSeed), a count of the emitters made and the seed
// salt kEmitterValueD, so a run is the same every time for the same seed.
#include <cstdint>
#include <cstring>

#include "platform/particles/pyro_format.h"

namespace PyroParticles {

// Emitter curves E1..E20 (index = number - 1), with their defaults.
enum EmitterCurve : int {
  kEmitterRate = 0,         // E1 emission-rate multiplier (emitter time), 1
  kEmitterLife = 1,         // E2 life multiplier (birth), 1
  kEmitterSize = 2,         // E3 size multiplier (birth), 1
  kEmitterSpeed = 3,        // E4 speed multiplier (birth), 1
  kEmitterSpin = 4,         // E5 spin multiplier (birth), 1
  kEmitterAreaWidth = 5,    // E6 width of the birth rectangle in pixels (birth), 0
  kEmitterAreaHeight = 6,   // E7 height of the birth rectangle in pixels (birth), 0
  kEmitterAngle = 7,        // E8 emission angle in radians (birth), 0
  kEmitterAlpha = 8,        // E9 alpha multiplier (emitter time), 1
};                          // E10..E20 reserved, 0

// Layer curves L1..L42 (index = number - 1), with their defaults.
enum LayerCurve : int {
  kLayerRate = 0,             // L1 particles per second (emitter time), 0
  kLayerLife = 1,             // L2 life in seconds (birth), 1
  kLayerLifeRandom = 2,       // L3 +- life (birth), 0
  kLayerSize = 3,             // L4 size in pixels (birth), 16
  kLayerSizeOverLife = 4,     // L5 size multiplier (age), 1
  kLayerSpeed = 5,            // L6 speed in pixels per second (birth), 0
  kLayerSpeedRandom = 6,      // L7 +- speed (birth), 0
  kLayerSpeedOverLife = 7,    // L8 speed multiplier (age), 1
  kLayerCone = 8,             // L9 width of the emission cone in radians (birth), 0
  kLayerGravity = 9,          // L10 px/s^2 towards +y (age), 0
  kLayerSpin = 10,            // L11 radians per second (birth), 0
  kLayerSpinRandom = 11,      // L12 +- spin (birth), 0
  kLayerRed = 12,             // L13 red 0..1 (age), 1
  kLayerGreen = 13,           // L14 green 0..1 (age), 1
  kLayerBlue = 14,            // L15 blue 0..1 (age), 1
  kLayerAlpha = 15,           // L16 alpha 0..1 (age), 1
  kLayerStartAngle = 16,        // L17 start angle in radians (birth), 0
  kLayerSizeRandom = 17,        // L18 +- size in pixels (birth), 0
  kLayerWind = 18,              // L19 px/s^2 towards +x (age), 0
  kLayerStartAngleRandom = 19,  // L20 start angle added from [0, L20) (birth), 0
};                              // L21..L42 reserved, 0

// Meanings of raw words.
constexpr int kEmitterRunTime = kEmitterValueC;  // f32 seconds of emission per run; <= 0 for ever
constexpr int kEmitterSeedSalt = kEmitterValueD;  // u32 mixed into each live emitter's seed
constexpr int kLayerBurst = kLayerValueA;         // u32 particles at the start of each run
constexpr int kLayerFrameMode = kLayerValueB;     // u32 0 random frame, 1 frames over life

enum LayerFrameMode : std::uint32_t { kFrameRandom = 0, kFrameOverLife = 1 };

// Layer flag bits.
constexpr std::int32_t kLayerFollowsEmitter = 1 << 0;
constexpr std::int32_t kLayerAlignToMotion = 1 << 1;

// Live particles of one top-level emitter and everything nested in it.
constexpr int kMaxLiveParticles = 16384;

// Live particles of all the emitters of one library together, and the pixels
// they may cover: far above the shipped game's busiest screen (docs/files.md).
constexpr int kMaxLibraryParticles = 32768;
constexpr std::int64_t kMaxLibraryArea = std::int64_t{16} << 20;

float defaultEmitterCurve(int index);
float defaultLayerCurve(int index);

inline float rawToFloat(std::uint32_t raw) {
  float value;
  std::memcpy(&value, &raw, sizeof value);
  return value;
}

inline std::uint32_t floatToRaw(float value) {
  std::uint32_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  return raw;
}

// A record with every curve at its default and every raw word 0.
EmitterRecord makeEmitterRecord(const std::string& name);
LayerRecord makeLayerRecord(const std::string& name);

}  // namespace PyroParticles
