// Sound resources: a WAV file decoded into an audio buffer at load time.
#include "resource/soundresource.h"

#include "resource/pcmwave.h"
#include "sound/audiosystem.h"

namespace Engine {

cSoundResource::cSoundResource(const String& name) : cResource(name) { load(name); }

cSoundResource::~cSoundResource() { releaseBuffer(); }

void cSoundResource::releaseBuffer() {
  delete m_audio_buffer;
  m_audio_buffer = nullptr;
}

Bool cSoundResource::load(const String& name) {
  if (!g_audio_device) return false;
  m_audio_buffer = g_audio_device->createBuffer();
  if (!m_audio_buffer) return false;

  cPcmWave wave;
  if (!wave.load(name)) {
    releaseBuffer();
    return false;
  }
  if (!m_audio_buffer->create(wave.getFrequency(), wave.getBits(), wave.getChannels(), wave.getSize()) ||
      !m_audio_buffer->upload(wave.getData(), wave.getSize())) {
    releaseBuffer();
    return false;
  }
  return true;
}

}  // namespace Engine
