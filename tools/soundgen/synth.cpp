/*
 * Renders Notes sample by sample into one float buffer, where each add sums onto what earlier
 * notes left. The filter and the fades then work in place on the whole buffer. A single noise
 * state is shared across all notes, so the noise depends on the order in which notes are added.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Phase runs over 0..1. For noise, a linear congruential step advances the shared state, and its
// top 24 bits are scaled to -1..1.
float oscillator(Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      return float(noise >> 8) / float(1u << 23) - 1.0f;
  }
  return 0.0f;
}

}  // namespace

cMixer::cMixer(std::uint32_t rate, float seconds)
    : m_rate(rate), m_samples(std::size_t(std::max(0.0f, seconds) * float(rate)), 0.0f) {}

void cMixer::add(const Note& note) {
  // Start and length become sample counts by truncation, and negative values count as zero.
  const std::size_t first = std::size_t(std::max(0.0f, note.start) * float(m_rate));
  const std::size_t count = std::size_t(std::max(0.0f, note.length) * float(m_rate));
  float phase = 0.0f;
  // Samples that would fall past the end of the buffer are dropped.
  for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
    const float t = float(i) / float(m_rate);
    const float progress = count > 1 ? float(i) / float(count - 1) : 0.0f;
    // The sweep is exponential, so the halfway point is the geometric mean: 900 to 200 Hz passes
    // about 424 Hz at mid-note.
    float hz = note.from_hz * std::pow(note.to_hz / note.from_hz, progress);
    if (note.vibrato_hz > 0.0f) hz *= 1.0f + 0.03f * std::sin(kTwoPi * note.vibrato_hz * t);
    float envelope = note.attack > 0.0f ? std::min(1.0f, t / note.attack) : 1.0f;
    if (note.decay > 0.0f) envelope *= std::exp(-t / note.decay);
    // Time left to the note's end, ramped linearly over its last 4 ms, which is about 88 samples
    // at 22050 Hz.
    const float tail = float(count - i) / float(m_rate);
    envelope *= std::min(1.0f, tail / 0.004f);  // no click at the note's end
    m_samples[first + i] += note.level * envelope * oscillator(note.wave, phase, m_noise);
    phase += hz / float(m_rate);
    // Wrapping keeps phase in 0..1 for the oscillator.
    phase -= std::floor(phase);
  }
}

void cMixer::lowPass(float cutoff_hz) {
  const float dt = 1.0f / float(m_rate);
  const float rc = 1.0f / (kTwoPi * cutoff_hz);
  // At 22050 Hz with a 1200 Hz cut-off, alpha is about 0.25.
  const float alpha = dt / (rc + dt);
  float previous = 0.0f;
  for (float& s : m_samples) {
    previous += alpha * (s - previous);
    s = previous;
  }
}

void cMixer::fadeEdges(float seconds) {
  // The fade is capped at half the buffer, so the two ramps never overlap.
  const std::size_t n = std::min(m_samples.size() / 2, std::size_t(seconds * float(m_rate)));
  for (std::size_t i = 0; i < n; ++i) {
    const float k = float(i) / float(n);
    m_samples[i] *= k;
    m_samples[m_samples.size() - 1 - i] *= k;
  }
}

}  // namespace SoundGen
