#pragma once
// A layer's live particles in birth order, split in two: what every step
// moves (32 bytes, two to a cache line) and what only births, the deaths of
// carriers and drawing read. The live ones are a window [begin, end) of the
// storage, so that the oldest dying first (as they mostly do) costs no copy:
// the window's start moves past them.
//
// The first few particles are stored inside the list, so that a small layer
// (a hit's or a muzzle's handful, most of a battle's) lies beside the state
// that steps it instead of in a block of its own whose first line each step
// waits for; a layer that outgrows them moves to a block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // Particles held inside the list before it takes a block.
  static constexpr std::uint32_t kInlineCapacity = 8;

  ParticleList() = default;
  ~ParticleList() { releaseBlock(); }
  // The storage may be the list's own: it stays where it was made.
  ParticleList(const ParticleList&) = delete;
  ParticleList& operator=(const ParticleList&) = delete;

  bool empty() const { return m_begin == m_end; }
  std::size_t size() const { return m_end - m_begin; }
  std::size_t begin() const { return m_begin; }
  std::size_t end() const { return m_end; }
  ParticleMotion* motion() const { return m_motion; }
  ParticleLook* look() const { return m_look; }
  // The live window after a step has moved and compacted it.
  void setWindow(std::size_t begin, std::size_t end) {
    m_begin = static_cast<std::uint32_t>(begin);
    m_end = static_cast<std::uint32_t>(end);
  }
  // No particles, back in the list's own storage.
  void clear() {
    releaseBlock();
    m_motion = m_inlineMotion;
    m_look = m_inlineLook;
    m_begin = m_end = 0;
    m_capacity = kInlineCapacity;
  }

  // Space past the window for births more particles (at least doubling when
  // it grows, so that a few births a step do not reallocate at each).
  void makeRoom(std::size_t births) {
    if (m_end + births <= m_capacity) return;
    const std::size_t live = size();
    // Moving the window back to the start pays only when it leaves at least
    // half the storage free, so each particle is moved at most once per birth.
    if (2 * (live + births) <= m_capacity) {
      std::memmove(m_motion, m_motion + m_begin, live * sizeof(ParticleMotion));
      std::memmove(m_look, m_look + m_begin, live * sizeof(ParticleLook));
    } else {
      const std::size_t capacity = std::max(live + births, std::size_t{2} * m_capacity);
      // The looks follow the motions in the same block.
      void* block = ::operator new(capacity * (sizeof(ParticleMotion) + sizeof(ParticleLook)));
      auto* motion = static_cast<ParticleMotion*>(block);
      auto* look = static_cast<ParticleLook*>(static_cast<void*>(motion + capacity));
      if (live > 0) {
        std::memcpy(motion, m_motion + m_begin, live * sizeof(ParticleMotion));
        std::memcpy(look, m_look + m_begin, live * sizeof(ParticleLook));
      }
      releaseBlock();
      m_motion = motion;
      m_look = look;
      m_capacity = static_cast<std::uint32_t>(capacity);
    }
    m_begin = 0;
    m_end = static_cast<std::uint32_t>(live);
  }

  void push(const ParticleMotion& motion, const ParticleLook& look) {
    makeRoom(1);
    m_motion[m_end] = motion;
    m_look[m_end] = look;
    ++m_end;
  }

 private:
  void releaseBlock() {
    if (m_motion != m_inlineMotion) ::operator delete(m_motion);
  }

  ParticleMotion* m_motion = m_inlineMotion;
  ParticleLook* m_look = m_inlineLook;
  std::uint32_t m_begin = 0, m_end = 0, m_capacity = kInlineCapacity;
  ParticleMotion m_inlineMotion[kInlineCapacity];
  ParticleLook m_inlineLook[kInlineCapacity];
};

}  // namespace PyroParticles
