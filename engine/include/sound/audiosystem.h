#pragma once
// The audio back end: one output device, voices that play (sources) and
// blocks of PCM samples (buffers). Playback is plain two-dimensional: no
// positions, no distance attenuation; a voice plays at its gain and pitch.
#include "core/types.h"

namespace Engine {

class iAudioBuffer {
 public:
  virtual ~iAudioBuffer() = default;
  // Makes a fresh sample block for samples of this format, dropping any
  // earlier one; false (old format kept) when the library refuses.
  virtual Bool create(Int frequency, Int bits, Int channels, Int size) = 0;
  // Sends the samples; the block must have been created. Null data makes
  // the block `size` bytes long without filling it, for uploadPiece.
  virtual Bool upload(const void* data, Int size) = 0;
  // Writes `size` bytes of samples at byte `offset` of a block that upload
  // gave its length, so that a long sound is sent piece by piece and never
  // held whole beside the library's copy; false when the piece does not lie
  // within the block in whole sample frames.
  virtual Bool uploadPiece(Int offset, const void* data, Int size) = 0;
};

class iAudioSource {
 public:
  virtual ~iAudioSource() = default;
  virtual void setBuffer(iAudioBuffer* buffer) = 0;
  virtual void detachBuffer() = 0;
  virtual Bool hasBuffer() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual void setLooping(Bool loop) = 0;
  virtual Bool isLooping() = 0;
  virtual void setVolume(Float gain) = 0;
  virtual Float getVolume() = 0;
  virtual void setPitch(Float pitch) = 0;
  virtual Float getPitch() = 0;
  // Both false once the voice played to its end or was stopped.
  virtual Bool isPlaying() = 0;
  virtual Bool isPaused() = 0;
};

class iAudioDevice {
 public:
  virtual ~iAudioDevice() = default;
  virtual Bool init() = 0;
  virtual void shutdown() = 0;
  // A new voice owned by the caller; null when the library has none left.
  virtual iAudioSource* createSource() = 0;
  // A new, still empty sample block owned by the caller.
  virtual iAudioBuffer* createBuffer() = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// The open device, owned here; null while none is open.
extern iAudioDevice* g_audio_device;

Bool isAudioSupported();
// Makes the platform's device object (not yet opened).
iAudioDevice* newAudioDevice();
// Opens a device into g_audio_device; false (and g_audio_device null) when
// the system has no usable output.
Bool createAudioDevice();
void destroyAudioDevice();
void suspendAudio();
void resumeAudio();

// Replaces the device maker used by newAudioDevice (null restores the
// OpenAL device), so a machine without sound can be stood in for.
using AudioDeviceFactory = iAudioDevice* (*)();
void setAudioDeviceFactory(AudioDeviceFactory factory);

}  // namespace Engine
