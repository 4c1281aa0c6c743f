#pragma once
// A tiny synthesiser: oscillators with pitch sweeps, envelopes and noise,
// mixed into a mono buffer. Deterministic: the same recipe always gives the
// same samples.
#include <cstdint>
#include <vector>

namespace SoundGen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice: a note from `start` seconds lasting `length`, its frequency
// sliding from `from_hz` to `to_hz`, with a linear attack and an exponential
// decay (`decay` is the time constant in seconds; 0 keeps the level).
struct Note {
  Wave wave = Wave::Sine;
  float start = 0.0f;
  float length = 0.1f;
  float from_hz = 440.0f;
  float to_hz = 440.0f;
  float level = 0.5f;
  float attack = 0.005f;
  float decay = 0.0f;
  float vibrato_hz = 0.0f;  // pitch wobble of +-3 %
};

class cMixer {
 public:
  cMixer(std::uint32_t rate, float seconds);
  void add(const Note& note);
  // A one-pole low-pass over the whole mix (cut-off in Hz).
  void lowPass(float cutoff_hz);
  // Short fades at both ends so the sound starts and stops without a click.
  void fadeEdges(float seconds);
  const std::vector<float>& samples() const { return m_samples; }
  std::uint32_t rate() const { return m_rate; }

 private:
  std::uint32_t m_rate;
  std::vector<float> m_samples;
  std::uint32_t m_noise = 0x12345678u;
};

}  // namespace SoundGen
