#pragma once
// A layer's live particles in birth order, split in two: what every step
// moves (32 bytes, two to a cache line) and what only births, the deaths of
// carriers and drawing read. The live ones are a window [begin, end) of the
// storage, so that the oldest dying first (as they mostly do) costs no copy:
// the window's start moves past them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace PyroParticles {

struct ParticleMotion {
  float x, y;  // relative to the emission point when the layer follows the emitter
  float vx, vy;
  float age, life;
  float angle, spin;
};

struct ParticleLook {
  float size;
  std::uint32_t frame;
  std::int32_t carried;  // index of its nested emitters, -1 for none
};

class ParticleList {
 public:
  bool empty() const { return m_begin == m_end; }
  std::size_t size() const { return m_end - m_begin; }
  std::size_t begin() const { return m_begin; }
  std::size_t end() const { return m_end; }
  ParticleMotion* motion() const { return m_motion.get(); }
  ParticleLook* look() const { return m_look; }
  // The live window after a step has moved and compacted it.
  void setWindow(std::size_t begin, std::size_t end) {
    m_begin = static_cast<std::uint32_t>(begin);
    m_end = static_cast<std::uint32_t>(end);
  }

  // Space past the window for births more particles (at least doubling when
  // it grows, so that a few births a step do not reallocate at each).
  void makeRoom(std::size_t births) {
    if (m_end + births <= m_capacity) return;
    const std::size_t live = size();
    // Moving the window back to the start pays only when it leaves at least
    // half the storage free, so each particle is moved at most once per birth.
    if (2 * (live + births) <= m_capacity) {
      std::memmove(m_motion.get(), m_motion.get() + m_begin, live * sizeof(ParticleMotion));
      std::memmove(m_look, m_look + m_begin, live * sizeof(ParticleLook));
    } else {
      const std::size_t capacity = std::max(live + births, std::size_t{2} * m_capacity);
      Motions motion(static_cast<ParticleMotion*>(
          ::operator new(capacity * (sizeof(ParticleMotion) + sizeof(ParticleLook)))));
      // The looks follow the motions in the same block.
      ParticleLook* look = static_cast<ParticleLook*>(static_cast<void*>(motion.get() + capacity));
      if (live > 0) {
        std::memcpy(motion.get(), m_motion.get() + m_begin, live * sizeof(ParticleMotion));
        std::memcpy(look, m_look + m_begin, live * sizeof(ParticleLook));
      }
      m_motion = std::move(motion);
      m_look = look;
      m_capacity = static_cast<std::uint32_t>(capacity);
    }
    m_begin = 0;
    m_end = static_cast<std::uint32_t>(live);
  }

  void push(const ParticleMotion& motion, const ParticleLook& look) {
    makeRoom(1);
    m_motion.get()[m_end] = motion;
    m_look[m_end] = look;
    ++m_end;
  }

 private:
  struct Free {
    void operator()(ParticleMotion* block) const { ::operator delete(block); }
  };
  using Motions = std::unique_ptr<ParticleMotion, Free>;

  Motions m_motion;
  ParticleLook* m_look = nullptr;
  std::uint32_t m_begin = 0, m_end = 0, m_capacity = 0;
};

}  // namespace PyroParticles
