// The music player: one looping track on its own voice, re-filling one
// buffer for every track.
#include "core/assert.h"
#include "resource/pcmwave.h"
#include "sound/audiosystem.h"
#include "sound/music.h"

namespace {
Engine::iAudioSource* MusicSource = nullptr;
Engine::iAudioBuffer* MusicBuffer = nullptr;

void stopAndDetach() {
  MusicSource->stop();
  MusicSource->detachBuffer();
}
}  // namespace

void musicInit() {
  Engine::iAudioDevice* device = Engine::g_audio_device;
  ENGINE_ASSERT(device != NULL);
  MusicSource = device->createSource();
  ENGINE_ASSERT(MusicSource != NULL);
  MusicSource->setLooping(true);
  MusicBuffer = device->createBuffer();
}

void musicPlay(const String& name) {
  if (!MusicSource) return;
  // The buffer may only be filled again once no voice holds it.
  if (MusicSource->hasBuffer()) stopAndDetach();
  Engine::cPcmWave wave;
  if (MusicBuffer && wave.load(name, kMaxMusicFileBytes) && wave.upload(*MusicBuffer)) {
    MusicSource->setBuffer(MusicBuffer);
    MusicSource->play();
  }
}

void musicStop() {
  if (MusicSource && MusicSource->hasBuffer()) stopAndDetach();
}

void musicPause(Bool pause) {
  if (!MusicSource || !MusicSource->hasBuffer()) return;
  if (pause) {
    if (MusicSource->isPlaying()) MusicSource->pause();
  } else {
    if (MusicSource->isPaused()) MusicSource->play();
  }
}

void musicSetVolume(Float volume) {
  ENGINE_ASSERT((0.0f<=volume) && (volume<=1.0f));  // reported as written
  if (MusicSource) MusicSource->setVolume(volume);
}

Float musicGetVolume() { return MusicSource ? MusicSource->getVolume() : 0.0f; }

void musicShutdown() {
  if (MusicSource) {
    if (MusicSource->hasBuffer()) stopAndDetach();
    delete MusicSource;
    MusicSource = nullptr;
  }
  delete MusicBuffer;
  MusicBuffer = nullptr;
}
