// One OpenAL source: a voice with its buffer, gain, pitch and looping.
#include <AL/al.h>

#include "core/assert.h"
#include "sound/audio_openal.h"

namespace Engine {

cAudioSourceAL::~cAudioSourceAL() { release(); }

void cAudioSourceAL::release() {
  // A source of a device already closed is gone with it.
  if (m_source != 0 && m_generation == cAudioDeviceAL::openGeneration()) {
    alDeleteSources(1, &m_source);
  }
  // Zeroed in both branches, so a second release or the destructor does nothing.
  m_source = 0;
}

Bool cAudioSourceAL::create() {
  // Any source already held is freed first, so calling create twice does not leak a name.
  release();
  if (cAudioDeviceAL::openGeneration() == 0) return false;
  // Clears any earlier pending error, so the check after alGenSources sees only this call's
  // result.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return false;
  m_source = source;
  // The stamp release compares against: a source made under an older device is never deleted
  // through the new one.
  m_generation = cAudioDeviceAL::openGeneration();
  return true;
}

void cAudioSourceAL::setBuffer(iAudioBuffer* buffer) {
  ENGINE_ASSERT(m_source != 0);
  // The cast takes every buffer passed here to be a cAudioBufferAL. The asserts require both this
  // source and the buffer to hold an OpenAL name, that is, to have had create succeed.
  auto* b = static_cast<cAudioBufferAL*>(buffer);
  ENGINE_ASSERT(b->getId() != 0);
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(b->getId()));
}

void cAudioSourceAL::detachBuffer() {
  ENGINE_ASSERT(m_source != 0);
  // Buffer 0 is OpenAL's null buffer: the source is left without data, and hasBuffer then returns
  // false.
  alSourcei(m_source, AL_BUFFER, 0);
}

Bool cAudioSourceAL::hasBuffer() {
  ENGINE_ASSERT(m_source != 0);
  ALint buffer = 0;
  alGetSourcei(m_source, AL_BUFFER, &buffer);
  return buffer != 0;
}

void cAudioSourceAL::play() {
  ENGINE_ASSERT(m_source != 0);
  alSourcePlay(m_source);
}

void cAudioSourceAL::pause() {
  ENGINE_ASSERT(m_source != 0);
  alSourcePause(m_source);
}

void cAudioSourceAL::stop() {
  ENGINE_ASSERT(m_source != 0);
  alSourceStop(m_source);
}

void cAudioSourceAL::setLooping(Bool loop) {
  ENGINE_ASSERT(m_source != 0);
  alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

Bool cAudioSourceAL::isLooping() {
  ENGINE_ASSERT(m_source != 0);
  ALint loop = 0;
  alGetSourcei(m_source, AL_LOOPING, &loop);
  // OpenAL reports AL_LOOPING as AL_TRUE or AL_FALSE.
  return loop == AL_TRUE;
}

void cAudioSourceAL::setVolume(Float gain) {
  ENGINE_ASSERT(m_source != 0);
  alSourcef(m_source, AL_GAIN, gain);
}

Float cAudioSourceAL::getVolume() {
  ENGINE_ASSERT(m_source != 0);
  ALfloat gain = 0.0f;
  alGetSourcef(m_source, AL_GAIN, &gain);
  return gain;
}

void cAudioSourceAL::setPitch(Float pitch) {
  ENGINE_ASSERT(m_source != 0);
  alSourcef(m_source, AL_PITCH, pitch);
}

Float cAudioSourceAL::getPitch() {
  ENGINE_ASSERT(m_source != 0);
  ALfloat pitch = 0.0f;
  alGetSourcef(m_source, AL_PITCH, &pitch);
  return pitch;
}

// Returns OpenAL's state value as it is (AL_INITIAL, AL_PLAYING, AL_PAUSED or AL_STOPPED).
// isPlaying and isPaused each compare it with one of these.
Int cAudioSourceAL::getState() {
  ENGINE_ASSERT(m_source != 0);
  ALint state = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  return state;
}

Bool cAudioSourceAL::isPlaying() { return getState() == AL_PLAYING; }

Bool cAudioSourceAL::isPaused() { return getState() == AL_PAUSED; }

}  // namespace Engine
