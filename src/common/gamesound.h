#pragma once
// One game sound by name: its variant files, which variant the next start
// takes (in turn or at random), how long after a start it stays refused
// (timeout) and how many copies may sound at once (max_count). With
// max_count 0 the copies are the engine's fire-and-forget effects, never
// refused for overlap and never handed out; otherwise each copy belongs to
// this sound until it falls silent or is killed.
#include <cstddef>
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
  // The files one sound may list, its own and its children's: each costs a
  // look-up and a resource however small it is (the shipped list's most is
  // 3). Past it the rest are not loaded, with one line.
  static constexpr std::size_t kMaxVariants = 64;

  // Reads "random", "timeout", "max_count" and the variants: the element's
  // own "filename", then each child's "filename"; at most `files_left` of
  // them (and kMaxVariants) are loaded.
  explicit cGameSound(const Engine::iXML& element, std::size_t files_left = kMaxVariants);
  // The files an element names as variants.
  static std::size_t filesNamed(const Engine::iXML& element);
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
