#pragma once
// One playable instance of a sound resource, with its own looping, volume,
// pitch and pause state. Made by the sound manager; the caller that asked
// for it owns it, and deleting it frees its channel.
#include "core/types.h"

namespace Engine {

class cSoundResource;

class cSound {
 public:
  cSound(cSoundResource* resource, Bool loop);
  ~cSound();
  cSound(const cSound&) = delete;
  cSound& operator=(const cSound&) = delete;

  // Clears the owner's pause and plays on a channel (resuming the one it
  // holds); false when no channel was free.
  Bool play();
  void stop();
  Bool isPlaying();
  void pause();

  cSoundResource* getResource() const { return m_resource; }
  Bool isPaused() const { return m_paused; }
  Bool isLooping() const { return m_loop; }
  Float getVolume() const { return m_volume; }
  Float getPitch() const { return m_pitch; }

 private:
  cSoundResource* m_resource;
  Bool m_paused = false;
  Bool m_loop;
  Float m_volume = 1.0f;
  Float m_pitch = 1.0f;
};

}  // namespace Engine
