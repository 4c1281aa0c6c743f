#pragma once
// One game sound by name: its variant files, which variant the next start
// takes (in turn or at random), how long after a start it stays refused
// (timeout) and how many copies may sound at once (max_count). With
// max_count 0 the copies are the engine's fire-and-forget effects, never
// refused for overlap and never handed out; otherwise each copy belongs to
// this sound until it falls silent or is killed.
#include <list>
#include <memory>
#include <vector>

#include "core/types.h"

namespace Engine {
class iXML;
class cSound;
class cSoundResource;
}  // namespace Engine

class cGameSound {
 public:
  // Reads "random", "timeout", "max_count" and the variants: the element's
  // own "filename", then each child's "filename".
  explicit cGameSound(const Engine::iXML& element);
  // Stops the copies it holds and releases its variants.
  virtual ~cGameSound();
  cGameSound(const cGameSound&) = delete;
  cGameSound& operator=(const cGameSound&) = delete;

  // Starts a variant; the copy when this sound tracks its copies, else null
  // (also when refused). A refused start still moves the turn on.
  Engine::cSound* play(Bool loop);
  // Counts the cooldown down and drops the copies that fell silent.
  void update(Float dt);
  // Stops and deletes a copy this sound holds; false when it holds none such.
  Bool kill(Engine::cSound* copy);

  std::size_t getVariantCount() const { return m_variants.size(); }
  std::size_t getPlayingCount() const { return m_playing.size(); }

 private:
  Float m_timeout = 0.0f;
  Float m_cooldown = 0.0f;
  UInt m_max_count = 0;
  Bool m_random = false;
  UInt m_next = 0;
  std::vector<Engine::cSoundResource*> m_variants;
  std::list<std::unique_ptr<Engine::cSound>> m_playing;
};
