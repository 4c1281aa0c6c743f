// One OpenAL buffer holding 8- or 16-bit, mono or stereo PCM samples.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include "core/assert.h"
#include "sound/audio_openal.h"

namespace Engine {

namespace {

ALenum formatOf(Int channels, Int bits) {
  if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

cAudioBufferAL::~cAudioBufferAL() { release(); }

void cAudioBufferAL::release() {
  // A buffer of a device already closed is gone with it.
  if (m_buffer != 0 && m_generation == cAudioDeviceAL::openGeneration()) {
    alDeleteBuffers(1, &m_buffer);
  }
  m_buffer = 0;
}

Bool cAudioBufferAL::create(Int frequency, Int bits, Int channels, Int) {
  release();
  if (cAudioDeviceAL::openGeneration() == 0) return false;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return false;
  m_buffer = buffer;
  m_generation = cAudioDeviceAL::openGeneration();
  m_frequency = frequency;
  m_bits = bits;
  m_channels = channels;
  return true;
}

Bool cAudioBufferAL::upload(const void* data, Int size) {
  ENGINE_ASSERT(m_buffer != 0);
  alGetError();
  alBufferData(m_buffer, formatOf(m_channels, m_bits), data, size, m_frequency);
  return alGetError() == AL_NO_ERROR;
}

// OpenAL Soft has AL_SOFT_buffer_sub_data's function since 1.12, though 1.19
// no longer lists the extension among those it has.
Bool cAudioBufferAL::uploadPiece(Int offset, const void* data, Int size) {
  ENGINE_ASSERT(m_buffer != 0);
  alGetError();
  alBufferSubDataSOFT(m_buffer, formatOf(m_channels, m_bits), data, offset, size);
  return alGetError() == AL_NO_ERROR;
}

}  // namespace Engine
