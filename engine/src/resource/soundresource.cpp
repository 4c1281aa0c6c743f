// Sound resources: a WAV file sent into an audio buffer at load time.
#include "resource/soundresource.h"

#include "resource/pcmwave.h"
#include "resource/resourcemanager.h"
#include "sound/audiosystem.h"

namespace Engine {

cSoundResource::cSoundResource(const String& name) : cResource(name) { load(name); }

cSoundResource::~cSoundResource() { releaseBuffer(); }

void cSoundResource::releaseBuffer() {
  delete m_audio_buffer;
  m_audio_buffer = nullptr;
  m_charge.drop();
}

Bool cSoundResource::load(const String& name) {
  releaseBuffer();
  if (!g_audio_device) return false;

  // The header tells what the buffer will hold: a sound the budget cannot
  // take is refused before a sample of it is read.
  iResourceManager* resources = iResourceManager::instance();
  // Its samples failed before: they would fail again, after as long.
  if (resources && resources->isBrokenFile(name)) return false;
  cPcmWave wave;
  if (!wave.load(name, kMaxFileBytes) ||
      !m_charge.take(cHoldBudget::Bytes(wave.getSize()), name, eHeldKind::sound))
    return false;
  m_audio_buffer = g_audio_device->createBuffer();
  if (!m_audio_buffer) {
    releaseBuffer();
    return false;
  }
  if (!wave.upload(*m_audio_buffer)) {
    // Its samples were read and sent: the charge stays for the run, so that
    // sounds found broken cost no more work together than the budget lets
    // good ones.
    if (resources) resources->rememberBrokenFile(name, std::move(m_charge));
    releaseBuffer();
    return false;
  }
  return true;
}

}  // namespace Engine
