/*
 * Scales each generated sound so that its loudest short stretch hits a target that depends on its
 * kind. loudness finds the RMS of the loudest window, kindLoudness gives the target, and levelled
 * combines the two with a peak limit to get one gain, which it applies to every sample alike.
 */
#include "levels.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

constexpr float kWindowSeconds = 0.05f;

// Converts decibels to an amplitude ratio: -12 dB gives about 0.251, and -22 dB about 0.079.
float decibels(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace

float loudness(const std::vector<float>& samples, std::uint32_t rate) {
  if (samples.empty()) return 0.0f;
  // At 22050 Hz the window is 0.05 × 22050 = 1102.5, truncated to 1102 samples. The floor of 1
  // keeps a rate of 0 from giving an empty window.
  const std::size_t window = std::max<std::size_t>(1, std::size_t(kWindowSeconds * float(rate)));
  double energy = 0.0;
  if (samples.size() <= window) {
    for (float s : samples) energy += double(s) * s;
    return float(std::sqrt(energy / double(samples.size())));
  }
  double loudest = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    energy += double(samples[i]) * samples[i];
    // A running sum over the last `window` squares. The oldest sample is dropped once the window
    // is full, and the loudest sum is recorded only from then on. The max with 0 below guards
    // against rounding leaving the sum slightly negative.
    if (i >= window) energy -= double(samples[i - window]) * samples[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, energy);
  }
  return float(std::sqrt(std::max(0.0, loudest) / double(window)));
}

// Blasts on top, shots and the interface below them, the music under what
// the player does, and the engines, which several units play at once for the
// whole battle, lowest.
float kindLoudness(SoundKind kind) {
  switch (kind) {
    case SoundKind::Explosion: return decibels(-12.0f);
    case SoundKind::Shot: return decibels(-15.0f);
    case SoundKind::Interface: return decibels(-16.0f);
    case SoundKind::Music: return decibels(-18.0f);
    case SoundKind::Engine: return decibels(-22.0f);
  }
  return decibels(-18.0f);
}

std::vector<float> levelled(std::vector<float> samples, std::uint32_t rate, SoundKind kind) {
  const float now = loudness(samples, rate);
  // Empty or silent input comes back unchanged, which also avoids dividing by zero. Because now >
  // 0, the peak below is nonzero too.
  if (now <= 0.0f) return samples;
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Worked case: an explosion with loudness 0.1 and peak 0.5 gives a loudness gain of 0.251 / 0.1
  // = 2.51 and a peak gain of 0.97 / 0.5 = 1.94. The gain is 1.94, so the peak lands at 0.97 and
  // the loudness stays short of its target. The gain can also be below 1, which quietens the
  // sound.
  const float gain = std::min(kindLoudness(kind) / now, kLevelPeak / peak);
  for (float& s : samples) s *= gain;
  return samples;
}

}  // namespace SoundGen
