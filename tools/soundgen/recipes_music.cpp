#include "recipes.h"

namespace SoundGen {

namespace {

// A loop of `bars` bars of four beats: a bass note per beat and an arpeggio
// in eighths over the chord of each bar. Every note ends inside the loop, so
// it repeats without a seam.
Samples musicLoop(std::uint32_t rate, float beat, const std::vector<int>& roots, Wave lead, float lead_level) {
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
        mix.add({lead, at + float(half) * beat * 0.5f, beat * 0.45f, tone(n), tone(n), lead_level, 0.01f, beat * 0.3f});
      }
    }
  }
  mix.lowPass(3500.0f);
  return mix.samples();
}

}  // namespace

Samples musicMenu(std::uint32_t rate) { return musicLoop(rate, 0.5f, {-9, -4, -7, -2}, Wave::Sine, 0.35f); }

}  // namespace SoundGen
