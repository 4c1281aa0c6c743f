// Sound resources: a WAV file sent into an audio buffer at load time.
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
  if (!wave.load(name, kMaxFileBytes) || !wave.upload(*m_audio_buffer)) {
    releaseBuffer();
    return false;
  }
  return true;
}

}  // namespace Engine
