// Sound instances: each call goes to the sound manager.
#include "sound/sound.h"

#include "sound/soundmanager.h"

namespace Engine {

cSound::cSound(cSoundResource* resource, Bool loop) : m_resource(resource), m_loop(loop) {}

cSound::~cSound() {
  // A sound may outlive the manager (deleted by its owner after shut-down).
  if (cSoundManager* manager = cSoundManager::instance()) manager->stopSound(this);
}

Bool cSound::play() {
  m_paused = false;
  cSoundManager* manager = cSoundManager::instance();
  return manager && manager->playSound(this);
}

void cSound::stop() {
  if (cSoundManager* manager = cSoundManager::instance()) manager->stopSound(this);
}

Bool cSound::isPlaying() {
  cSoundManager* manager = cSoundManager::instance();
  return manager && manager->isSoundPlaying(this);
}

void cSound::pause() {
  m_paused = true;
  if (cSoundManager* manager = cSoundManager::instance()) manager->pauseSound(this);
}

}  // namespace Engine
