/*
 * Gives new emitter and layer records their starting curves: each curve index becomes a constant,
 * 1 for the listed ones, 16 for a layer's size and 0 for any other.
 */
#include "platform/particles/pyro_semantics.h"

namespace PyroParticles {

float defaultEmitterCurve(int index) {
  switch (index) {
    case kEmitterRate:
    case kEmitterLife:
    case kEmitterSize:
    case kEmitterSpeed:
    case kEmitterSpin:
    case kEmitterAlpha:
      return 1.0f;
    default:
      return 0.0f;
  }
}

float defaultLayerCurve(int index) {
  switch (index) {
    case kLayerLife:
    case kLayerSizeOverLife:
    case kLayerSpeedOverLife:
    case kLayerRed:
    case kLayerGreen:
    case kLayerBlue:
    case kLayerAlpha:
      return 1.0f;
    case kLayerSize:
      return 16.0f;
    default:
      return 0.0f;
  }
}

EmitterRecord makeEmitterRecord(const std::string& name) {
  EmitterRecord record;
  record.name = name;
  // Every curve slot is filled, so no curve is left unset; the name is the only other field this
  // sets.
  for (int i = 0; i < kEmitterCurveCount; ++i) record.curves[i] = Curve::constant(defaultEmitterCurve(i));
  return record;
}

LayerRecord makeLayerRecord(const std::string& name) {
  LayerRecord record;
  record.name = name;
  for (int i = 0; i < kLayerCurveCount; ++i) record.curves[i] = Curve::constant(defaultLayerCurve(i));
  return record;
}

}  // namespace PyroParticles
