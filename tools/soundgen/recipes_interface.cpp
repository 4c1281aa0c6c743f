/*
 * Builds the interface sounds by adding timed notes to a cMixer, sometimes low-passing the mix,
 * and handing it to finish, which fades the edges and returns the samples. tone turns semitone
 * offsets into hertz for every recipe file. fanfare is shared by the two world intros, which
 * differ only in their notes, lead wave, drone and the vibrato on the held note.
 */
#include <cmath>

#include "recipes.h"

namespace SoundGen {

// Worked values: tone(0) = 440 Hz, tone(7) ≈ 659.3, tone(12) = 880, tone(15) ≈ 1046.5, tone(-21) ≈
// 130.8.
float tone(int n) { return 440.0f * std::pow(2.0f, float(n) / 12.0f); }

Samples finish(cMixer& mix) {
  // Callers low-pass before calling finish, so the edge fade is the last change made to the
  // samples.
  mix.fadeEdges(0.003f);
  return mix.samples();
}

Samples click(std::uint32_t rate) {
  cMixer mix(rate, 0.05f);
  mix.add({Wave::Sine, 0.0f, 0.05f, 1800.0f, 900.0f, 0.6f, 0.001f, 0.010f});
  mix.add({Wave::Noise, 0.0f, 0.01f, 1.0f, 1.0f, 0.2f, 0.0005f, 0.003f});
  return finish(mix);
}

Samples select(std::uint32_t rate) {
  cMixer mix(rate, 0.16f);
  mix.add({Wave::Triangle, 0.0f, 0.07f, tone(7), tone(7), 0.5f, 0.002f, 0.03f});
  // The second note starts at 0.06 s, 0.01 s before the first one ends. It sits at tone(14) ≈
  // 987.8 Hz, above tone(7) ≈ 659.3 Hz.
  mix.add({Wave::Triangle, 0.06f, 0.1f, tone(14), tone(14), 0.5f, 0.002f, 0.04f});
  return finish(mix);
}

namespace {

// A short fanfare: the notes in eighths, the last one held, over a drone.
Samples fanfare(std::uint32_t rate, const std::vector<int>& notes, Wave lead, int drone, float shimmer_hz) {
  const float step = 0.16f, last = 0.9f;
  // For five notes: 0.16 × 4 + 0.9 + 0.1 = 1.64 s. The held note starts at 0.64 s and ends at 1.54
  // s, leaving 0.1 s of room.
  const float length = step * float(notes.size() - 1) + last + 0.1f;
  cMixer mix(rate, length);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool held = i + 1 == notes.size();
    // Notes that are not held last 1.2 steps, so each overlaps the next one by 0.032 s.
    Note note{lead, step * float(i), held ? last : step * 1.2f, tone(notes[i]), tone(notes[i]), 0.45f, 0.006f, held ? 0.5f : 0.12f};
    note.vibrato_hz = held ? shimmer_hz : 0.0f;
    mix.add(note);
    // A quieter sine one octave above each note, at level 0.12 against 0.45 for the lead.
    mix.add({Wave::Sine, step * float(i), held ? last : step, tone(notes[i] + 12), tone(notes[i] + 12), 0.12f, 0.006f, 0.2f});
  }
  // The drone runs from the start to 0.05 s before the end. For worldIntroVale, tone(-21) is about
  // 130.8 Hz.
  mix.add({Wave::Triangle, 0.0f, length - 0.05f, tone(drone), tone(drone), 0.3f, 0.2f, 0.0f});
  mix.lowPass(4500.0f);
  return finish(mix);
}

}  // namespace

Samples worldIntroVale(std::uint32_t rate) { return fanfare(rate, {-9, -5, -2, 3, 7}, Wave::Triangle, -21, 5.0f); }

Samples worldIntroPass(std::uint32_t rate) { return fanfare(rate, {-12, -9, -5, 0, 3}, Wave::Sine, -24, 7.0f); }

Samples shopStar(std::uint32_t rate) {
  cMixer mix(rate, 0.45f);
  const int notes[] = {15, 19, 22, 27};
  for (int i = 0; i < 4; ++i)
    mix.add({Wave::Sine, 0.04f * float(i), 0.3f, tone(notes[i]), tone(notes[i]), 0.4f, 0.002f, 0.1f});
  return finish(mix);
}

Samples shopUnlock(std::uint32_t rate) {
  cMixer mix(rate, 0.8f);
  const int chord[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    mix.add({Wave::Triangle, 0.05f * float(i), 0.7f, tone(chord[i]), tone(chord[i]), 0.35f, 0.01f, 0.3f});
  }
  mix.add({Wave::Sine, 0.0f, 0.3f, 300.0f, 1200.0f, 0.2f, 0.01f, 0.1f});
  return finish(mix);
}

Samples countTick(std::uint32_t rate) {
  cMixer mix(rate, 0.06f);
  mix.add({Wave::Square, 0.0f, 0.04f, tone(19), tone(19), 0.3f, 0.001f, 0.012f});
  mix.lowPass(6000.0f);
  return finish(mix);
}

Samples countDone(std::uint32_t rate) {
  cMixer mix(rate, 1.0f);
  mix.add({Wave::Sine, 0.0f, 1.0f, tone(15), tone(15), 0.5f, 0.002f, 0.35f});
  // This partial sits at 2.76 × tone(15) ≈ 2888 Hz, which is not a whole multiple of the 1046.5 Hz
  // fundamental.
  mix.add({Wave::Sine, 0.0f, 1.0f, tone(15) * 2.76f, tone(15) * 2.76f, 0.2f, 0.002f, 0.15f});
  mix.add({Wave::Sine, 0.0f, 1.0f, tone(22), tone(22), 0.25f, 0.002f, 0.3f});
  return finish(mix);
}

}  // namespace SoundGen
