#pragma once
// The engine's sound service: the audio device, a pool of up to 32 voices
// (channels) for effects, the effects' master volume, the pause that follows
// the window's activation, and the music player.
//
// Without an audio device the game runs silently: nothing plays and
// createSound/startSound give null. All calls come from the window thread.
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "core/types.h"
#include "sound/sound.h"

namespace Engine {

class iAudioSource;
class cSoundResource;

class cSoundManager : public cSingleton<cSoundManager> {
 public:
  static constexpr std::size_t kChannelCount = 32;

  // Opens the device (see init); throws "Object already exist." for a
  // second manager.
  cSoundManager();
  ~cSoundManager() override;

  Bool init();
  void shutdown();
  Bool isInitialized() const { return m_initialized; }

  // A sound the caller owns; null without a device or without samples.
  cSound* createSound(cSoundResource* resource, Bool loop);
  cSound* startSound(cSoundResource* resource, Bool loop, Bool start);
  cSound* createSoundByName(const String& name, Bool loop);

  Bool playSound(cSound* sound);
  Bool startOnChannel(cSound* sound);
  void stopSound(cSound* sound);
  void pauseSound(cSound* sound);
  // True while the sound holds a channel, playing or paused.
  Bool isSoundPlaying(cSound* sound);
  void applySoundParams(iAudioSource* source, cSound* sound);

  void pauseAllSounds(Bool pause);
  void setPaused(Bool pause);
  // Once per frame: frees the channels of ended sounds and applies volumes.
  void update(Float frame_time);

  // Fire-and-forget effects; dropped when all channels are busy.
  void play(cSoundResource* resource);
  void playByName(const String& name);

  void playMusic(const String& name);
  // Starts or stops the music after m_music_enabled changed from `previous`.
  void applyMusicEnabled(Bool previous);
  Bool isMusicEnabled() const { return m_music_enabled; }
  void setMusicEnabled(Bool enabled) { m_music_enabled = enabled; }
  const String& getMusicName() const { return m_music_name; }

  // 0..1 (asserted); reaches the playing effects at the next update.
  void setVolume(Float volume);
  Float getVolume() const { return m_volume; }

  Bool isPaused() const { return m_paused; }
  std::size_t getChannelCount() const { return m_sources.size(); }
  std::size_t getOneShotCount() const { return m_one_shots.size(); }

 private:
  using Channel = std::pair<iAudioSource*, cSound*>;

  Channel* findChannel(cSound* sound);
  void freeChannel(Channel& channel);

  Bool m_paused = false;
  Bool m_initialized = false;
  String m_music_name;
  Bool m_music_enabled = true;
  std::vector<Channel> m_sources;
  std::vector<cSound*> m_one_shots;
  Float m_volume = 1.0f;
};

}  // namespace Engine
