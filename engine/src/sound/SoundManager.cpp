// The sound manager: effect channels, master volume, pause and music.
#include "sound/soundmanager.h"

#include "core/assert.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/audiosystem.h"
#include "sound/music.h"

namespace Engine {

cSoundManager::cSoundManager() { init(); }

// Shutdown runs first, so no channel still refers to a one-shot when it is deleted. Only the
// one-shots are owned here; sounds from createSound belong to their callers.
cSoundManager::~cSoundManager() {
  shutdown();
  for (cSound* sound : m_one_shots) delete sound;
  m_one_shots.clear();
}

Bool cSoundManager::init() {
  ENGINE_ASSERT(m_initialized == false);
  if (!createAudioDevice()) return false;
  musicInit();
  m_sources.reserve(kChannelCount);
  // Up to kChannelCount sources are made; if the device refuses one, the manager runs with fewer
  // channels and still counts as initialized.
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    iAudioSource* source = g_audio_device->createSource();
    if (!source) break;
    m_sources.emplace_back(source, nullptr);
  }
  m_initialized = true;
  return true;
}

void cSoundManager::shutdown() {
  if (!m_initialized) return;
  musicShutdown();
  for (Channel& channel : m_sources) delete channel.first;
  m_sources.clear();
  destroyAudioDevice();
  m_initialized = false;
}

cSound* cSoundManager::createSound(cSoundResource* resource, Bool loop) {
  if (!m_initialized) return nullptr;
  ENGINE_ASSERT(resource != NULL);
  // A resource without an audio buffer gives no sound, so a sound made here always has a buffer to
  // play.
  if (!resource->getAudioBuffer()) return nullptr;
  return new cSound(resource, loop);
}

cSound* cSoundManager::startSound(cSoundResource* resource, Bool loop, Bool start) {
  cSound* sound = createSound(resource, loop);
  if (sound && start) sound->play();
  return sound;
}

cSound* cSoundManager::createSoundByName(const String& name, Bool loop) {
  if (!m_initialized) return nullptr;
  iResourceManager* resources = iResourceManager::instance();
  if (!resources) return nullptr;
  cSoundResource* resource = resources->getSound(name);
  if (!resource) return nullptr;
  return createSound(resource, loop);
}

Bool cSoundManager::playSound(cSound* sound) {
  ENGINE_ASSERT(sound != NULL);
  return startOnChannel(sound);
}

// A channel pairs a source with the sound holding it, and a null sound marks it free, so
// findChannel(nullptr) finds the first free channel.
cSoundManager::Channel* cSoundManager::findChannel(cSound* sound) {
  for (Channel& channel : m_sources) {
    if (channel.second == sound) return &channel;
  }
  return nullptr;
}

void cSoundManager::freeChannel(Channel& channel) {
  // Detaching lets the source take another buffer, and clearing the sound makes the channel free.
  channel.first->detachBuffer();
  channel.second = nullptr;
}

Bool cSoundManager::startOnChannel(cSound* sound) {
  // A sound already on a channel is resumed there rather than started a second time on another
  // channel.
  if (Channel* held = findChannel(sound)) {
    held->first->play();
    return true;
  }
  Channel* channel = findChannel(nullptr);
  // When every channel is busy, the sound does not play and false is returned; no running sound
  // loses its channel.
  if (!channel) return false;
  channel->second = sound;
  iAudioSource* source = channel->first;
  source->setBuffer(sound->getResource()->getAudioBuffer());
  source->setLooping(sound->isLooping());
  // The volume is the sound's own volume times the master volume, so 0.5 × 0.8 gives 0.4; update
  // applies it again on each frame.
  applySoundParams(source, sound);
  source->play();
  return true;
}

void cSoundManager::stopSound(cSound* sound) {
  if (!sound) return;
  Channel* channel = findChannel(sound);
  if (!channel) return;
  channel->first->stop();
  freeChannel(*channel);
}

void cSoundManager::pauseSound(cSound* sound) {
  if (!sound) return;
  if (Channel* channel = findChannel(sound)) channel->first->pause();
}

Bool cSoundManager::isSoundPlaying(cSound* sound) { return sound && findChannel(sound) != nullptr; }

void cSoundManager::applySoundParams(iAudioSource* source, cSound* sound) {
  source->setVolume(sound->getVolume() * m_volume);
  source->setPitch(sound->getPitch());
}

void cSoundManager::pauseAllSounds(Bool pause) {
  if (!m_initialized || pause == m_paused) return;
  // Only what the pause held goes on: playing a source that ended, or one
  // started during the pause, would start it again from its beginning.
  for (Channel& channel : m_sources) {
    // A sound the caller paused itself stays paused when the whole game resumes.
    if (!channel.second || channel.second->isPaused()) continue;
    if (pause) {
      channel.first->pause();
    } else if (channel.first->isPaused()) {
      channel.first->play();
    }
  }
  m_paused = pause;
}

void cSoundManager::setPaused(Bool pause) {
  pauseAllSounds(pause);
  musicPause(pause);
}

void cSoundManager::update(Float) {
  // While the game is paused nothing is freed or deleted, so a one-shot keeps both its channel and
  // its object.
  if (!m_initialized || m_paused) return;
  for (Channel& channel : m_sources) {
    if (!channel.second) continue;
    iAudioSource* source = channel.first;
    // A source that is neither playing nor paused has ended; its channel becomes free, which lets
    // a one-shot on it be deleted below.
    if (!source->isPlaying() && !source->isPaused()) {
      freeChannel(channel);
      continue;
    }
    applySoundParams(source, channel.second);
  }
  // Swap-remove the one-shot effects that no longer hold a channel.
  std::size_t i = 0;
  while (i < m_one_shots.size()) {
    cSound* sound = m_one_shots[i];
    if (findChannel(sound)) {
      ++i;
      continue;
    }
    // The last element moves into the gap and i stays put, so the moved sound is checked next; the
    // order of the list is not kept.
    m_one_shots[i] = m_one_shots.back();
    m_one_shots.pop_back();
    delete sound;
  }
}

void cSoundManager::play(cSoundResource* resource) {
  if (!m_initialized || !resource || !resource->getAudioBuffer()) return;
  cSound* sound = createSound(resource, false);
  // A one-shot without a free channel is deleted at once; one that plays is owned by the manager
  // until update sees its channel freed.
  if (startOnChannel(sound)) {
    m_one_shots.push_back(sound);
  } else {
    delete sound;
  }
}

void cSoundManager::playByName(const String& name) {
  if (!m_initialized) return;
  iResourceManager* resources = iResourceManager::instance();
  if (!resources) return;
  if (cSoundResource* resource = resources->getSound(name)) play(resource);
}

void cSoundManager::playMusic(const String& name) {
  if (!m_initialized) return;
  // The name is kept even while music is off, so turning music on later starts this track.
  m_music_name = name;
  if (m_music_enabled) musicPlay(name);
}

void cSoundManager::applyMusicEnabled(Bool previous) {
  // Acts only on a change: off to on plays the last name given to playMusic, and on to off stops
  // the music.
  if (m_music_enabled == previous) return;
  if (m_music_enabled) {
    musicPlay(m_music_name);
  } else {
    musicStop();
  }
}

void cSoundManager::setVolume(Float volume) {
  ENGINE_ASSERT((0.0f<=volume) && (volume<=1.0f));  // reported as written
  m_volume = volume;
}

}  // namespace Engine
