/*
 * Builds the shot and blast sounds. Most are one-line calls to twang (a noise pluck over a falling
 * triangle) or boom (a falling sine under a noise burst), which take the length, the start and end
 * frequencies and either the noise level or the low-pass cutoff. The remaining recipes add their
 * own notes to a cMixer. Every recipe ends in finish, and the catalogue levels the result to Shot
 * or Explosion loudness.
 */
#include "recipes.h"

namespace SoundGen {

namespace {

// A string's twang: a noisy pluck and a falling tone.
Samples twang(std::uint32_t rate, float length, float from_hz, float to_hz, float noise) {
  cMixer mix(rate, length);
  // The noise stops at 60% of the length while the tone runs the whole length. For boltFire that
  // is 0.108 s of noise in a 0.18 s sound.
  mix.add({Wave::Noise, 0.0f, length * 0.6f, 1.0f, 1.0f, noise, 0.002f, length * 0.2f});
  mix.add({Wave::Triangle, 0.0f, length, from_hz, to_hz, 0.5f, 0.001f, length * 0.3f});
  mix.lowPass(5000.0f);
  return finish(mix);
}

// A gun's report: a low thump under a noise burst.
Samples boom(std::uint32_t rate, float length, float from_hz, float to_hz, float cutoff) {
  cMixer mix(rate, length);
  // The thump spans the whole length and the noise burst 70% of it. For mortarBlast that is 0.5 s
  // of thump sweeping 110 to 45 Hz, 0.35 s of noise, all low-passed at 1600 Hz.
  mix.add({Wave::Sine, 0.0f, length, from_hz, to_hz, 1.0f, 0.001f, length * 0.25f});
  mix.add({Wave::Noise, 0.0f, length * 0.7f, 1.0f, 1.0f, 0.6f, 0.001f, length * 0.12f});
  mix.lowPass(cutoff);
  return finish(mix);
}

}  // namespace

Samples boltFire(std::uint32_t rate) { return twang(rate, 0.18f, 700.0f, 350.0f, 0.35f); }
Samples longshotFire(std::uint32_t rate) { return twang(rate, 0.3f, 420.0f, 180.0f, 0.45f); }
Samples mortarBlast(std::uint32_t rate) { return boom(rate, 0.5f, 110.0f, 45.0f, 1600.0f); }
// quakeBlast is the longest and lowest boom: 0.8 s, 70 to 28 Hz, with the tightest cutoff at 900
// Hz.
Samples quakeBlast(std::uint32_t rate) { return boom(rate, 0.8f, 70.0f, 28.0f, 900.0f); }
Samples shellFire(std::uint32_t rate) { return boom(rate, 0.3f, 160.0f, 70.0f, 2400.0f); }
Samples shellHeavyFire(std::uint32_t rate) { return boom(rate, 0.45f, 100.0f, 45.0f, 1500.0f); }
Samples tankFire(std::uint32_t rate) { return boom(rate, 0.35f, 140.0f, 55.0f, 2000.0f); }
Samples tankFire2(std::uint32_t rate) { return boom(rate, 0.35f, 125.0f, 50.0f, 1800.0f); }

Samples rustBlast(std::uint32_t rate) {
  cMixer mix(rate, 0.7f);
  mix.add({Wave::Sine, 0.0f, 0.5f, 110.0f, 45.0f, 1.0f, 0.001f, 0.12f});
  // The noise starts at 0.05 s and ends at 0.65 s, inside the 0.7 s mix, after the thump has ended
  // at 0.5 s.
  mix.add({Wave::Noise, 0.05f, 0.6f, 1.0f, 1.0f, 0.35f, 0.05f, 0.2f});
  mix.lowPass(3000.0f);
  return finish(mix);
}

Samples frostFire(std::uint32_t rate) {
  cMixer mix(rate, 0.35f);
  mix.add({Wave::Sine, 0.0f, 0.35f, 1400.0f, 2600.0f, 0.4f, 0.004f, 0.12f});
  // A second rising sweep starts 0.02 s later, 700 Hz above the first.
  mix.add({Wave::Sine, 0.02f, 0.3f, 2100.0f, 3300.0f, 0.2f, 0.004f, 0.08f});
  mix.add({Wave::Noise, 0.0f, 0.1f, 1.0f, 1.0f, 0.1f, 0.002f, 0.03f});
  return finish(mix);
}

Samples emberFire(std::uint32_t rate) {
  cMixer mix(rate, 0.5f);
  mix.add({Wave::Noise, 0.0f, 0.5f, 1.0f, 1.0f, 0.8f, 0.08f, 0.2f});
  mix.add({Wave::Sine, 0.0f, 0.45f, 90.0f, 70.0f, 0.3f, 0.06f, 0.2f});
  mix.lowPass(1400.0f);
  return finish(mix);
}

Samples harpoonFire(std::uint32_t rate) {
  cMixer mix(rate, 0.4f);
  mix.add({Wave::Sine, 0.0f, 0.12f, 220.0f, 110.0f, 0.9f, 0.001f, 0.04f});
  // The whir runs from 0.04 s to 0.38 s, inside the 0.4 s mix, with a 30 Hz vibrato on its 500 to
  // 300 Hz fall.
  Note whir{Wave::Saw, 0.04f, 0.34f, 500.0f, 300.0f, 0.2f, 0.02f, 0.12f};
  whir.vibrato_hz = 30.0f;
  mix.add(whir);
  mix.lowPass(3500.0f);
  return finish(mix);
}

Samples flakFire(std::uint32_t rate) {
  cMixer mix(rate, 0.35f);
  for (int i = 0; i < 2; ++i) {
    // Two bursts start at 0 and 0.12 s. Each lasts 0.15 s, so the second overlaps the first by
    // 0.03 s and ends at 0.27 s.
    mix.add({Wave::Noise, 0.12f * float(i), 0.15f, 1.0f, 1.0f, 0.7f, 0.001f, 0.035f});
    mix.add({Wave::Sine, 0.12f * float(i), 0.15f, 260.0f, 120.0f, 0.6f, 0.001f, 0.04f});
  }
  mix.lowPass(2800.0f);
  return finish(mix);
}

Samples stormFire(std::uint32_t rate) {
  cMixer mix(rate, 0.45f);
  // The saw falls from 1600 to 200 Hz across the whole 0.45 s with a 45 Hz vibrato.
  Note zap{Wave::Saw, 0.0f, 0.45f, 1600.0f, 200.0f, 0.5f, 0.002f, 0.15f};
  zap.vibrato_hz = 45.0f;
  mix.add(zap);
  mix.add({Wave::Noise, 0.0f, 0.3f, 1.0f, 1.0f, 0.4f, 0.001f, 0.06f});
  mix.lowPass(4500.0f);
  return finish(mix);
}

Samples dartFire(std::uint32_t rate) {
  cMixer mix(rate, 0.14f);
  mix.add({Wave::Square, 0.0f, 0.14f, 1500.0f, 500.0f, 0.3f, 0.001f, 0.05f});
  mix.lowPass(4000.0f);
  return finish(mix);
}

Samples bombBlast(std::uint32_t rate) {
  cMixer mix(rate, 1.0f);
  mix.add({Wave::Sine, 0.0f, 0.35f, 1400.0f, 500.0f, 0.25f, 0.02f, 0.0f});
  // The thump and the noise begin at 0.35 s, exactly as the falling whistle ends, and 0.35 + 0.65
  // fills the 1 s mix.
  mix.add({Wave::Sine, 0.35f, 0.65f, 90.0f, 35.0f, 1.0f, 0.001f, 0.2f});
  mix.add({Wave::Noise, 0.35f, 0.6f, 1.0f, 1.0f, 0.7f, 0.001f, 0.12f});
  mix.lowPass(1500.0f);
  return finish(mix);
}

}  // namespace SoundGen
