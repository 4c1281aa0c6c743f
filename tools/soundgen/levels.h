#pragma once
// The mix: every sound is scaled to the loudness of its kind, so a shot
// sits above an engine loop that runs under it all battle, and a blast
// above both, whatever level its recipe happened to reach.
#include <cstdint>
#include <vector>

namespace SoundGen {

enum class SoundKind { Shot, Explosion, Engine, Interface, Music };

// The RMS of the loudest 50 ms (of the whole sound when it is shorter): how
// loud a short effect sounds, which its plain RMS would understate for a
// short hit followed by a long tail.
float loudness(const std::vector<float>& samples, std::uint32_t rate);
// The loudness each kind is levelled to (RMS, full scale 1).
float kindLoudness(SoundKind kind);
// The highest sample a levelled sound may reach: no clipping.
constexpr float kLevelPeak = 0.97f;
// Scales the samples to the kind's loudness; a sound whose peak would pass
// kLevelPeak stops there, short of it.
std::vector<float> levelled(std::vector<float> samples, std::uint32_t rate, SoundKind kind);

}  // namespace SoundGen
