// The process-wide audio device and its life.
#include "sound/audiosystem.h"

#include "sound/audio_openal.h"

namespace Engine {

// Set only by a createAudioDevice whose init succeeded, and cleared by destroyAudioDevice.
// suspendAudio and resumeAudio do nothing while it is null.
iAudioDevice* g_audio_device = nullptr;

namespace {
AudioDeviceFactory s_factory = nullptr;
}

void setAudioDeviceFactory(AudioDeviceFactory factory) { s_factory = factory; }

Bool isAudioSupported() { return true; }

iAudioDevice* newAudioDevice() {
  // A factory set through setAudioDeviceFactory replaces the OpenAL device. If it returns null,
  // createAudioDevice reports failure.
  if (s_factory) return s_factory();
  return new cAudioDeviceAL();
}

Bool createAudioDevice() {
  if (!isAudioSupported()) return false;
  iAudioDevice* device = newAudioDevice();
  if (!device) return false;
  // A device whose init fails is deleted, so g_audio_device stays null.
  if (!device->init()) {
    delete device;
    return false;
  }
  g_audio_device = device;
  return true;
}

void destroyAudioDevice() {
  if (!g_audio_device) return;
  g_audio_device->shutdown();
  delete g_audio_device;
  g_audio_device = nullptr;
}

void suspendAudio() {
  if (g_audio_device) g_audio_device->suspend();
}

void resumeAudio() {
  if (g_audio_device) g_audio_device->resume();
}

}  // namespace Engine
