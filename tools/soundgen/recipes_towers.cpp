/*
 * Builds the tower, Beacon and battle-state sounds. Each recipe adds timed notes, often in a loop
 * that shifts the start time or pitch, to a cMixer sized to the sound. Most low-pass the mix, and
 * all end in finish. Musical pitches come from tone, while the mechanical hits use plain hertz.
 */
#include "recipes.h"

namespace SoundGen {

Samples buildTower(std::uint32_t rate) {
  cMixer mix(rate, 0.6f);
  for (int hit = 0; hit < 3; ++hit) {
    // Three hits start at 0, 0.18 and 0.36 s. The last thump ends at 0.51 s, inside the 0.6 s mix.
    const float at = 0.18f * float(hit);
    mix.add({Wave::Noise, at, 0.08f, 1.0f, 1.0f, 0.5f, 0.001f, 0.02f});
    mix.add({Wave::Sine, at, 0.15f, 180.0f, 90.0f, 0.8f, 0.001f, 0.05f});
  }
  mix.lowPass(3000.0f);
  return finish(mix);
}

Samples upgradeTower(std::uint32_t rate) {
  cMixer mix(rate, 0.5f);
  const int steps[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i)
    mix.add({Wave::Triangle, 0.08f * float(i), 0.2f, tone(steps[i]), tone(steps[i]), 0.5f, 0.003f, 0.08f});
  return finish(mix);
}

Samples sellTower(std::uint32_t rate) {
  cMixer mix(rate, 0.35f);
  mix.add({Wave::Square, 0.0f, 0.08f, tone(14), tone(14), 0.3f, 0.002f, 0.0f});
  // The second note starts at 0.08 s, just as the first ends, and 0.08 + 0.27 fills the 0.35 s
  // mix.
  mix.add({Wave::Square, 0.08f, 0.27f, tone(19), tone(19), 0.3f, 0.002f, 0.08f});
  mix.lowPass(5000.0f);
  return finish(mix);
}

Samples repairTower(std::uint32_t rate) {
  cMixer mix(rate, 0.55f);
  for (int i = 0; i < 5; ++i) {
    const float at = 0.1f * float(i);
    mix.add({Wave::Noise, at, 0.03f, 1.0f, 1.0f, 0.4f, 0.0005f, 0.015f});
    // Each tap's square sweep is 120 Hz higher than the one before: tap 0 goes 900 to 800 Hz and
    // tap 4 goes 1380 to 1280 Hz. The last tap starts at 0.4 s.
    mix.add({Wave::Square, at, 0.04f, 900.0f + 120.0f * float(i), 800.0f + 120.0f * float(i), 0.15f, 0.001f, 0.02f});
  }
  mix.lowPass(5000.0f);
  return finish(mix);
}

Samples explodeTower(std::uint32_t rate) {
  cMixer mix(rate, 1.2f);
  mix.add({Wave::Noise, 0.0f, 1.2f, 1.0f, 1.0f, 0.9f, 0.002f, 0.3f});
  mix.add({Wave::Sine, 0.0f, 0.9f, 80.0f, 30.0f, 1.0f, 0.002f, 0.3f});
  // A second, shorter noise burst from 0.25 s to 0.65 s lies over the main one.
  mix.add({Wave::Noise, 0.25f, 0.4f, 1.0f, 1.0f, 0.4f, 0.002f, 0.08f});
  mix.lowPass(1000.0f);
  return finish(mix);
}

Samples readyToUpgrade(std::uint32_t rate) {
  cMixer mix(rate, 0.5f);
  const int notes[] = {10, 15, 22};
  for (int i = 0; i < 3; ++i)
    mix.add({Wave::Sine, 0.07f * float(i), 0.35f, tone(notes[i]), tone(notes[i]), 0.4f, 0.002f, 0.12f});
  return finish(mix);
}

Samples lostLife(std::uint32_t rate) {
  cMixer mix(rate, 0.7f);
  mix.add({Wave::Saw, 0.0f, 0.7f, 520.0f, 130.0f, 0.5f, 0.005f, 0.3f});
  mix.add({Wave::Square, 0.0f, 0.7f, 260.0f, 65.0f, 0.3f, 0.005f, 0.3f});
  mix.lowPass(2500.0f);
  return finish(mix);
}

Samples victory(std::uint32_t rate) {
  cMixer mix(rate, 1.4f);
  const int melody[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.8f : 0.18f;
    // A square lead with a sine one octave below it. The fourth note starts at 0.54 s and is held
    // 0.8 s, ending at 1.34 s inside the 1.4 s mix.
    mix.add({Wave::Square, 0.18f * float(i), length, tone(melody[i]), tone(melody[i]), 0.3f, 0.005f, 0.4f});
    mix.add({Wave::Sine, 0.18f * float(i), length, tone(melody[i] - 12), tone(melody[i] - 12), 0.4f, 0.005f, 0.4f});
  }
  mix.lowPass(4000.0f);
  return finish(mix);
}

Samples defeat(std::uint32_t rate) {
  cMixer mix(rate, 1.5f);
  const int melody[] = {7, 6, 5, 0};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.9f : 0.25f;
    // Each note of the melody is played one octave down: tone(-5) ≈ 293.7 Hz first and tone(-12) =
    // 220 Hz last.
    mix.add({Wave::Saw, 0.25f * float(i), length, tone(melody[i] - 12), tone(melody[i] - 12), 0.4f, 0.01f, 0.5f});
  }
  mix.lowPass(1500.0f);
  return finish(mix);
}

Samples bossHorn(std::uint32_t rate) {
  cMixer mix(rate, 1.3f);
  // The horn rises from tone(-33) ≈ 65.4 Hz to tone(-31) ≈ 73.4 Hz. The second voice rises from
  // tone(-26) ≈ 98 Hz to tone(-24) = 110 Hz.
  Note horn{Wave::Saw, 0.0f, 1.25f, tone(-33), tone(-31), 0.6f, 0.12f, 0.0f};
  horn.vibrato_hz = 5.0f;
  mix.add(horn);
  mix.add({Wave::Saw, 0.0f, 1.25f, tone(-26), tone(-24), 0.3f, 0.15f, 0.0f});
  mix.lowPass(900.0f);
  return finish(mix);
}

Samples airSiren(std::uint32_t rate) {
  cMixer mix(rate, 1.4f);
  mix.add({Wave::Sine, 0.0f, 0.7f, 400.0f, 900.0f, 0.5f, 0.05f, 0.0f});
  // The fall starts at 0.7 s, where the rise ends, and begins at the same 900 Hz, so the pitch is
  // continuous at the join.
  mix.add({Wave::Sine, 0.7f, 0.7f, 900.0f, 400.0f, 0.5f, 0.0f, 0.0f});
  mix.add({Wave::Triangle, 0.0f, 1.4f, 200.0f, 200.0f, 0.1f, 0.05f, 0.0f});
  return finish(mix);
}

}  // namespace SoundGen
