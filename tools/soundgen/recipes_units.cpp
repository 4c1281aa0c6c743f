/*
 * Builds short sound effects by layering Notes in a cMixer that is sized to the sound's length.
 * Pings use sine tones plus a tick of noise, and explosions use noise plus a falling sine, then a
 * low-pass filter. Each recipe passes its mixer to finish for the returned Samples.
 */
#include "recipes.h"

namespace SoundGen {

namespace {

// A small metal part springing loose: a bright ping and a tick of noise.
Samples ping(std::uint32_t rate, float hz, float length) {
  cMixer mix(rate, length);
  // The main tone sags 3% in pitch over the note, for example 1250 Hz to 1212.5 Hz for cogPop1. It
  // decays with a time constant of 30% of the length.
  mix.add({Wave::Sine, 0.0f, length, hz, hz * 0.97f, 0.6f, 0.001f, length * 0.3f});
  mix.add({Wave::Sine, 0.0f, length, hz * 2.4f, hz * 2.3f, 0.25f, 0.001f, length * 0.15f});
  // A 20 ms noise burst at the very start makes the tick.
  mix.add({Wave::Noise, 0.0f, 0.02f, 1.0f, 1.0f, 0.4f, 0.0005f, 0.006f});
  return finish(mix);
}

Samples explosion(std::uint32_t rate, float length, float low_hz, float cutoff) {
  cMixer mix(rate, length);
  mix.add({Wave::Noise, 0.0f, length, 1.0f, 1.0f, 0.8f, 0.002f, length * 0.22f});
  // The sine falls to 45% of low_hz over the first 60% of the sound; for explodeGround1 that is 90
  // Hz to 40.5 Hz over 0.48 s.
  mix.add({Wave::Sine, 0.0f, length * 0.6f, low_hz, low_hz * 0.45f, 0.9f, 0.002f, length * 0.2f});
  // Filtering comes after both voices are added, so it shapes the noise and the thump together.
  mix.lowPass(cutoff);
  return finish(mix);
}

}  // namespace

Samples cogPop1(std::uint32_t rate) { return ping(rate, 1250.0f, 0.18f); }
Samples cogPop2(std::uint32_t rate) { return ping(rate, 1480.0f, 0.16f); }
Samples cogPop3(std::uint32_t rate) { return ping(rate, 1100.0f, 0.2f); }

Samples cogScatter(std::uint32_t rate) {
  cMixer mix(rate, 0.6f);
  const float pitches[] = {1300.0f, 1700.0f, 1150.0f, 1900.0f, 1450.0f};
  for (int i = 0; i < 5; ++i) {
    // Pings start 90 ms apart, so the fifth starts at 0.36 s and ends by 0.51 s, inside the 0.6 s
    // buffer.
    const float at = 0.09f * float(i);
    mix.add({Wave::Sine, at, 0.15f, pitches[i], pitches[i], 0.4f, 0.001f, 0.05f});
    mix.add({Wave::Noise, at, 0.02f, 1.0f, 1.0f, 0.2f, 0.0005f, 0.006f});
  }
  return finish(mix);
}

Samples explodeGround1(std::uint32_t rate) { return explosion(rate, 0.8f, 90.0f, 1200.0f); }
Samples explodeGround2(std::uint32_t rate) { return explosion(rate, 0.7f, 110.0f, 1500.0f); }

Samples metalClang(std::uint32_t rate) {
  cMixer mix(rate, 0.9f);
  const float partials[] = {310.0f, 527.0f, 861.0f, 1243.0f};
  // The four partials have falling levels: 0.4, 0.2, 0.133 and 0.1.
  for (int i = 0; i < 4; ++i) mix.add({Wave::Sine, 0.0f, 0.9f, partials[i], partials[i], 0.4f / float(i + 1), 0.001f, 0.35f});
  mix.add({Wave::Noise, 0.0f, 0.05f, 1.0f, 1.0f, 0.5f, 0.0005f, 0.01f});
  return finish(mix);
}

Samples explodeAir(std::uint32_t rate) {
  cMixer mix(rate, 0.9f);
  mix.add({Wave::Noise, 0.0f, 0.9f, 1.0f, 1.0f, 0.7f, 0.002f, 0.2f});
  // A sine sweeps down from 900 Hz to 200 Hz over the first 0.5 s, under the noise.
  mix.add({Wave::Sine, 0.0f, 0.5f, 900.0f, 200.0f, 0.3f, 0.002f, 0.2f});
  mix.lowPass(2000.0f);
  return finish(mix);
}

}  // namespace SoundGen
