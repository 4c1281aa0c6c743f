#include "catalogue.h"

#include <cmath>

#include "synth.h"

namespace SoundGen {

namespace {

// Equal temperament from A4 = 440 Hz; n counts semitones from A4.
float tone(int n) { return 440.0f * std::pow(2.0f, float(n) / 12.0f); }

std::vector<float> finish(cMixer& mix, float peak = 0.8f) {
  mix.normalise(peak);
  mix.fadeEdges(0.003f);
  return mix.samples();
}

std::vector<float> click(std::uint32_t rate) {
  cMixer mix(rate, 0.05f);
  mix.add({Wave::Sine, 0.0f, 0.05f, 1800.0f, 900.0f, 0.6f, 0.001f, 0.010f});
  mix.add({Wave::Noise, 0.0f, 0.01f, 1.0f, 1.0f, 0.2f, 0.0005f, 0.003f});
  return finish(mix, 0.6f);
}

std::vector<float> buildTower(std::uint32_t rate) {
  cMixer mix(rate, 0.6f);
  for (int hit = 0; hit < 3; ++hit) {
    const float at = 0.18f * float(hit);
    mix.add({Wave::Noise, at, 0.08f, 1.0f, 1.0f, 0.5f, 0.001f, 0.02f});
    mix.add({Wave::Sine, at, 0.15f, 180.0f, 90.0f, 0.8f, 0.001f, 0.05f});
  }
  mix.lowPass(3000.0f);
  return finish(mix);
}

std::vector<float> sellTower(std::uint32_t rate) {
  cMixer mix(rate, 0.35f);
  mix.add({Wave::Square, 0.0f, 0.08f, tone(14), tone(14), 0.3f, 0.002f, 0.0f});
  mix.add({Wave::Square, 0.08f, 0.27f, tone(19), tone(19), 0.3f, 0.002f, 0.08f});
  mix.lowPass(5000.0f);
  return finish(mix, 0.6f);
}

std::vector<float> upgradeTower(std::uint32_t rate) {
  cMixer mix(rate, 0.5f);
  const int steps[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    mix.add({Wave::Triangle, 0.08f * float(i), 0.2f, tone(steps[i]), tone(steps[i]), 0.5f, 0.003f, 0.08f});
  }
  return finish(mix);
}

std::vector<float> lostLife(std::uint32_t rate) {
  cMixer mix(rate, 0.7f);
  mix.add({Wave::Saw, 0.0f, 0.7f, 520.0f, 130.0f, 0.5f, 0.005f, 0.3f});
  mix.add({Wave::Square, 0.0f, 0.7f, 260.0f, 65.0f, 0.3f, 0.005f, 0.3f});
  mix.lowPass(2500.0f);
  return finish(mix);
}

std::vector<float> explodeUnitGround(std::uint32_t rate) {
  cMixer mix(rate, 0.8f);
  mix.add({Wave::Noise, 0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.002f, 0.18f});
  mix.add({Wave::Sine, 0.0f, 0.5f, 90.0f, 40.0f, 0.9f, 0.002f, 0.15f});
  mix.lowPass(1200.0f);
  return finish(mix, 0.9f);
}

std::vector<float> shotArrow(std::uint32_t rate) {
  cMixer mix(rate, 0.2f);
  mix.add({Wave::Noise, 0.0f, 0.2f, 1.0f, 1.0f, 0.4f, 0.02f, 0.05f});
  mix.add({Wave::Sine, 0.0f, 0.12f, 900.0f, 500.0f, 0.2f, 0.01f, 0.04f});
  return finish(mix, 0.5f);
}

std::vector<float> shotCannon(std::uint32_t rate) {
  cMixer mix(rate, 0.5f);
  mix.add({Wave::Sine, 0.0f, 0.4f, 120.0f, 50.0f, 1.0f, 0.001f, 0.1f});
  mix.add({Wave::Noise, 0.0f, 0.3f, 1.0f, 1.0f, 0.6f, 0.001f, 0.05f});
  mix.lowPass(1800.0f);
  return finish(mix, 0.9f);
}

std::vector<float> shotMagic(std::uint32_t rate) {
  cMixer mix(rate, 0.45f);
  Note sweep{Wave::Sine, 0.0f, 0.45f, 600.0f, 1800.0f, 0.5f, 0.02f, 0.2f};
  sweep.vibrato_hz = 18.0f;
  mix.add(sweep);
  mix.add({Wave::Triangle, 0.05f, 0.4f, 1200.0f, 2400.0f, 0.2f, 0.02f, 0.15f});
  return finish(mix, 0.6f);
}

std::vector<float> victory(std::uint32_t rate) {
  cMixer mix(rate, 1.4f);
  const int melody[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.8f : 0.18f;
    mix.add({Wave::Square, 0.18f * float(i), length, tone(melody[i]), tone(melody[i]), 0.3f, 0.005f, 0.4f});
    mix.add({Wave::Sine, 0.18f * float(i), length, tone(melody[i] - 12), tone(melody[i] - 12), 0.4f, 0.005f, 0.4f});
  }
  mix.lowPass(4000.0f);
  return finish(mix);
}

std::vector<float> defeat(std::uint32_t rate) {
  cMixer mix(rate, 1.5f);
  const int melody[] = {7, 6, 5, 0};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.9f : 0.25f;
    mix.add({Wave::Saw, 0.25f * float(i), length, tone(melody[i] - 12), tone(melody[i] - 12), 0.4f, 0.01f, 0.5f});
  }
  mix.lowPass(1500.0f);
  return finish(mix);
}

// A loop of `bars` bars of four beats: a bass note per beat and an arpeggio
// in eighths over the chord of each bar. Every note ends inside the loop, so
// it repeats without a seam.
std::vector<float> musicLoop(std::uint32_t rate, float beat, const std::vector<int>& roots, Wave lead, float lead_level) {
  const float length = beat * 4.0f * float(roots.size());
  cMixer mix(rate, length);
  for (std::size_t bar = 0; bar < roots.size(); ++bar) {
    const int root = roots[bar];
    const bool minor = bar % 2 == 1;
    const int chord[] = {0, minor ? 3 : 4, 7, 12};
    for (int b = 0; b < 4; ++b) {
      const float at = (float(bar) * 4.0f + float(b)) * beat;
      mix.add({Wave::Triangle, at, beat * 0.9f, tone(root - 24), tone(root - 24), 0.5f, 0.01f, beat});
      for (int half = 0; half < 2; ++half) {
        const int n = root + chord[(b * 2 + half) % 4];
        mix.add({lead, at + half * beat * 0.5f, beat * 0.45f, tone(n), tone(n), lead_level, 0.01f, beat * 0.3f});
      }
    }
  }
  mix.lowPass(3500.0f);
  mix.normalise(0.7f);
  return mix.samples();
}

std::vector<float> musicMenu(std::uint32_t rate) {
  return musicLoop(rate, 0.5f, {-9, -4, -7, -2}, Wave::Sine, 0.35f);
}

std::vector<float> musicBattle(std::uint32_t rate) {
  return musicLoop(rate, 0.3f, {-7, -4, -9, -5, -7, -4, -2, -5}, Wave::Square, 0.2f);
}

constexpr PcmFormat kEffect{1, 22050, 16};
constexpr PcmFormat kEffect8{1, 22050, 8};
constexpr PcmFormat kMusic{1, 22050, 16};

}  // namespace

const std::vector<SoundRecipe>& catalogue() {
  static const std::vector<SoundRecipe> sounds = {
      {"sounds/click.wav", kEffect8, click},
      {"sounds/build_tower.wav", kEffect, buildTower},
      {"sounds/sell_tower.wav", kEffect, sellTower},
      {"sounds/upgrade_tower.wav", kEffect, upgradeTower},
      {"sounds/lost_life.wav", kEffect, lostLife},
      {"sounds/explode_unit_ground.wav", kEffect, explodeUnitGround},
      {"sounds/shot_arrow.wav", kEffect, shotArrow},
      {"sounds/shot_cannon.wav", kEffect, shotCannon},
      {"sounds/shot_magic.wav", kEffect, shotMagic},
      {"sounds/victory.wav", kEffect, victory},
      {"sounds/defeat.wav", kEffect, defeat},
      {"music/menu.wav", kMusic, musicMenu},
      {"music/battle.wav", kMusic, musicBattle},
  };
  return sounds;
}

const SoundRecipe* findSound(const std::string& name) {
  for (const SoundRecipe& recipe : catalogue()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

std::string renderSound(const SoundRecipe& recipe) {
  return encodeWave(recipe.make(recipe.format.rate), recipe.format);
}

}  // namespace SoundGen
