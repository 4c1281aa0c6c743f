/*
 * Supplies an audio-device factory whose device opens an OpenAL Soft loopback device, 16-bit
 * stereo at kRate, instead of a real output. Samples are mixed only when play renders them. The
 * constructor registers the factory and the destructor clears it.
 */
#include "loopback_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

namespace SoundTest {

namespace {

template <class Function>
Function loopbackFunction(const char* name) {
  // Loopback entry points are extensions, looked up by name with no device; an unknown name yields
  // null.
  return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

class cLoopbackDevice : public Engine::cAudioDeviceAL {
 protected:
  void* openContext() override {
    const auto open = loopbackFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 cLoopbackAudio::kRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // If no context can be made, the device is closed and null reports the failure.
    if (!context) alcCloseDevice(device);
    return context;
  }
};

Engine::iAudioDevice* makeLoopbackDevice() { return new cLoopbackDevice(); }

}  // namespace

cLoopbackAudio::cLoopbackAudio() { Engine::setAudioDeviceFactory(&makeLoopbackDevice); }

cLoopbackAudio::~cLoopbackAudio() { Engine::setAudioDeviceFactory(nullptr); }

void cLoopbackAudio::play(int frames) {
  // Looked up once per process. It renders into the device of the current context, so one must be
  // open; each frame is two shorts for stereo, and the samples are discarded.
  static const auto render = loopbackFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
  std::vector<ALshort> samples(static_cast<std::size_t>(2 * frames));
  render(alcGetContextsDevice(alcGetCurrentContext()), samples.data(), frames);
}

}  // namespace SoundTest
