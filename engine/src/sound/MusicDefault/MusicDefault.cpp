// The music player: one looping track on its own voice, re-filling one
// buffer for every track.
#include "core/assert.h"
#include "resource/hold_budget.h"
#include "resource/pcmwave.h"
#include "sound/audiosystem.h"
#include "sound/music.h"

namespace {
Engine::iAudioSource* MusicSource = nullptr;
Engine::iAudioBuffer* MusicBuffer = nullptr;
// The samples the buffer holds, charged to the budget of what the game
// holds from its files.
Engine::cHoldCharge MusicCharge;

void stopAndDetach() {
  MusicSource->stop();
  MusicSource->detachBuffer();
}

// A fresh buffer lets the last track's samples go with their charge, so a
// track at its bound always has the room the one before it had.
void emptyBuffer() {
  delete MusicBuffer;
  MusicCharge.drop();
  MusicBuffer = Engine::g_audio_device ? Engine::g_audio_device->createBuffer() : nullptr;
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
  if (!MusicBuffer || !wave.load(name, kMaxMusicFileBytes)) return;
  emptyBuffer();
  if (!MusicBuffer || !MusicCharge.take(Engine::cHoldBudget::Bytes(wave.getSize()), name, Engine::eHeldKind::sound) ||
      !wave.upload(*MusicBuffer)) {
    emptyBuffer();
    return;
  }
  MusicSource->setBuffer(MusicBuffer);
  MusicSource->play();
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
  MusicCharge.drop();
}
