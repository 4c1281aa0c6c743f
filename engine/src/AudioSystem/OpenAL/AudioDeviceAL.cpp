// The OpenAL output device: the system's default device with one current
// context and distance attenuation switched off.
#include <AL/al.h>
#include <AL/alc.h>

#include "log/log.h"
#include "quiet_libraries.h"
#include "sound/audio_openal.h"

namespace Engine {

namespace {
// s_open_generation holds the number of the device now open, or 0 when none is. s_last_generation
// only grows, so each successful init gets a number no earlier device had. Buffers and sources
// store the number they were made under and compare it in release.
UInt s_open_generation = 0;
UInt s_last_generation = 0;
}  // namespace

UInt cAudioDeviceAL::openGeneration() { return s_open_generation; }

cAudioDeviceAL::~cAudioDeviceAL() { shutdown(); }

Bool cAudioDeviceAL::init() {
  auto* context = static_cast<ALCcontext*>(openContext());
  if (!context) return false;
  m_device = alcGetContextsDevice(context);
  m_context = context;
  alcMakeContextCurrent(context);
  alDistanceModel(AL_NONE);
  alcProcessContext(context);
  // The generation is published only after the context is current. Until then, buffer and source
  // create calls still read 0 and fail.
  s_open_generation = ++s_last_generation;
  return true;
}

void* cAudioDeviceAL::openContext() {
  quietAudioLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    logMessage("(II) No sound device could be opened: the game runs silently.");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The caller keeps only the context, so a device that could not get one is closed here.
  if (!context) alcCloseDevice(device);
  return context;
}

void cAudioDeviceAL::shutdown() {
  if (!m_device) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(m_context));
  alcCloseDevice(static_cast<ALCdevice*>(m_device));
  m_context = nullptr;
  m_device = nullptr;
  // Zero tells surviving buffers and sources that their names went with the context, so their
  // release skips the delete. It also makes create fail until the next init.
  s_open_generation = 0;
}

iAudioSource* cAudioDeviceAL::createSource() {
  auto* source = new cAudioSourceAL();
  if (!source->create()) {
    delete source;
    return nullptr;
  }
  return source;
}

iAudioBuffer* cAudioDeviceAL::createBuffer() { return new cAudioBufferAL(); }

// The context is suspended and then made not current, so AL calls in between have no context.
// resume makes it current again before processing.
void cAudioDeviceAL::suspend() {
  if (!m_context) return;
  alcSuspendContext(static_cast<ALCcontext*>(m_context));
  alcMakeContextCurrent(nullptr);
}

void cAudioDeviceAL::resume() {
  if (!m_context) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(m_context));
  alcProcessContext(static_cast<ALCcontext*>(m_context));
}

}  // namespace Engine
