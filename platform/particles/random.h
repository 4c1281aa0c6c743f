#pragma once
// The kit's random numbers: a small PCG generator per live emitter, so that a
// seed replays an emitter exactly whatever other emitters do.
#include <cstdint>

namespace PyroParticles {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    m_state = 0;
    next();
    m_state += seed;
    next();
  }

  std::uint32_t next() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint32_t shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const std::uint32_t rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }

  // Uniform in [0, 1).
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-range, range].
  float spread(float range) { return (unit() * 2.0f - 1.0f) * range; }
  // Uniform in [0, count); 0 when count is 0.
  std::uint32_t below(std::uint32_t count) {
    return count == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t{next()} * count) >> 32);
  }

 private:
  std::uint64_t m_state = 0;
};

// Mixes numbers into one well-spread seed.
inline std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace PyroParticles
