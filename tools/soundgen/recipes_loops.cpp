#include <algorithm>
#include <cmath>

#include "recipes.h"

namespace SoundGen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A loop under construction: `seconds` long (a whole number of samples),
// where every frequency and pulse rate given is a whole number of cycles
// per loop, so the last sample runs on into the first.
class cLoop {
 public:
  cLoop(std::uint32_t rate, int seconds) : m_rate(rate), m_samples(std::size_t(rate) * std::size_t(seconds), 0.0f) {
    std::uint32_t state = 0x2468ACE1u;
    m_noise.resize(m_samples.size());
    for (float& n : m_noise) {
      state = state * 1664525u + 1013904223u;
      n = float(state >> 8) / float(1u << 23) - 1.0f;
    }
  }

  // A steady tone; `wobble_hz` (also whole cycles per loop) sways its level.
  void tone(Wave wave, double hz, float level, double wobble_hz = 0.0, float wobble = 0.0f) {
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
      const double t = double(i) / m_rate;
      const double phase = std::fmod(hz * t, 1.0);
      const double sway = 1.0 - wobble * 0.5 * (1.0 + std::sin(kTwoPi * wobble_hz * t));
      m_samples[i] += float(level * sway * shape(wave, phase, i));
    }
  }

  // Beats `per_second` times a second: each a burst of the carrier (a tone
  // of `hz`, or noise when hz is 0) dying away with time constant `decay`.
  void pulses(double per_second, double offset, double decay, double hz, float level) {
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
      const double t = double(i) / m_rate;
      const double since = std::fmod(t * per_second + 1.0 - offset, 1.0) / per_second;
      const double carrier = hz > 0.0 ? std::sin(kTwoPi * std::fmod(hz * t, 1.0)) : m_noise[i];
      m_samples[i] += float(level * std::exp(-since / decay) * carrier);
    }
  }

  // A one-pole low-pass run twice around the loop, so its state at the end
  // matches the start.
  void lowPass(double cutoff_hz) {
    const double dt = 1.0 / m_rate, rc = 1.0 / (kTwoPi * cutoff_hz), alpha = dt / (rc + dt);
    double previous = 0.0;
    std::vector<float> out(m_samples.size());
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < m_samples.size(); ++i) {
        previous += alpha * (m_samples[i] - previous);
        out[i] = float(previous);
      }
    m_samples = out;
  }

  const Samples& samples() const { return m_samples; }

 private:
  double shape(Wave wave, double phase, std::size_t i) const {
    switch (wave) {
      case Wave::Sine: return std::sin(kTwoPi * phase);
      case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
      case Wave::Saw: return 2.0 * phase - 1.0;
      case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
      case Wave::Noise: return m_noise[i];
    }
    return 0.0;
  }

  std::uint32_t m_rate;
  Samples m_samples;
  std::vector<float> m_noise;
};

}  // namespace

Samples loopMarch(std::uint32_t rate) {
  cLoop loop(rate, 1);
  loop.pulses(4.0, 0.0, 0.025, 0.0, 0.7f);   // footfalls
  loop.pulses(4.0, 0.5, 0.02, 0.0, 0.45f);
  loop.pulses(8.0, 0.25, 0.01, 1800.0, 0.15f);  // clockwork ticks
  loop.lowPass(2500.0);
  return loop.samples();
}

Samples loopSkitter(std::uint32_t rate) {
  cLoop loop(rate, 1);
  loop.tone(Wave::Saw, 180.0, 0.35f, 12.0, 0.4f);
  loop.tone(Wave::Square, 90.0, 0.2f);
  loop.pulses(24.0, 0.0, 0.008, 0.0, 0.2f);
  loop.lowPass(1800.0);
  return loop.samples();
}

Samples loopHauler(std::uint32_t rate) {
  cLoop loop(rate, 1);
  loop.tone(Wave::Saw, 70.0, 0.45f, 8.0, 0.5f);
  loop.tone(Wave::Sine, 35.0, 0.4f);
  loop.pulses(8.0, 0.0, 0.03, 0.0, 0.15f);
  loop.lowPass(900.0);
  return loop.samples();
}

Samples loopCrawler(std::uint32_t rate) {
  cLoop loop(rate, 1);
  loop.tone(Wave::Saw, 55.0, 0.4f, 6.0, 0.4f);
  loop.pulses(12.0, 0.0, 0.015, 0.0, 0.35f);  // tread links
  loop.pulses(12.0, 0.5, 0.01, 700.0, 0.1f);
  loop.lowPass(1200.0);
  return loop.samples();
}

Samples loopBastion(std::uint32_t rate) {
  cLoop loop(rate, 2);
  loop.tone(Wave::Saw, 40.0, 0.5f, 3.0, 0.5f);
  loop.tone(Wave::Sine, 20.0, 0.5f);
  loop.pulses(7.0, 0.0, 0.03, 0.0, 0.4f);
  loop.pulses(7.0, 0.5, 0.012, 500.0, 0.12f);
  loop.lowPass(700.0);
  return loop.samples();
}

Samples loopPropeller(std::uint32_t rate) {
  cLoop loop(rate, 1);
  loop.pulses(30.0, 0.0, 0.012, 0.0, 0.6f);   // blade beats
  loop.tone(Wave::Triangle, 120.0, 0.25f, 2.0, 0.3f);
  loop.lowPass(1500.0);
  return loop.samples();
}

}  // namespace SoundGen
