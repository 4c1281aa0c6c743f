#pragma once
// The OpenAL implementation of the audio back end.
//
// OpenAL objects belong to the device that was open when they were made.
// Once that device is closed their names mean nothing, so sources and
// buffers destroyed late skip OpenAL altogether.
#include "sound/audiosystem.h"

namespace Engine {

class cAudioDeviceAL : public iAudioDevice {
 public:
  cAudioDeviceAL() = default;
  ~cAudioDeviceAL() override;
  cAudioDeviceAL(const cAudioDeviceAL&) = delete;
  cAudioDeviceAL& operator=(const cAudioDeviceAL&) = delete;

  Bool init() override;
  void shutdown() override;
  iAudioSource* createSource() override;
  iAudioBuffer* createBuffer() override;
  void suspend() override;
  void resume() override;

  // A number that changes with every device opened; 0 while none is open.
  static UInt openGeneration();

 protected:
  // Opens an output and a context on it (an ALCcontext); null when there is
  // none. The system's default output here; a test opens one whose samples
  // it mixes itself, so that sounds advance only as far as it plays them.
  virtual void* openContext();

 private:
  void* m_device = nullptr;
  void* m_context = nullptr;
};

class cAudioBufferAL : public iAudioBuffer {
 public:
  cAudioBufferAL() = default;
  ~cAudioBufferAL() override;
  cAudioBufferAL(const cAudioBufferAL&) = delete;
  cAudioBufferAL& operator=(const cAudioBufferAL&) = delete;

  Bool create(Int frequency, Int bits, Int channels, Int size) override;
  Bool upload(const void* data, Int size) override;
  Bool uploadPiece(Int offset, const void* data, Int size) override;

  void release();
  UInt getId() const { return m_buffer; }
  Int getFrequency() const { return m_frequency; }
  Int getBits() const { return m_bits; }
  Int getChannels() const { return m_channels; }

 private:
  UInt m_buffer = 0;
  UInt m_generation = 0;
  Int m_frequency = 0;
  Int m_bits = 0;
  Int m_channels = 0;
};

class cAudioSourceAL : public iAudioSource {
 public:
  cAudioSourceAL() = default;
  ~cAudioSourceAL() override;
  cAudioSourceAL(const cAudioSourceAL&) = delete;
  cAudioSourceAL& operator=(const cAudioSourceAL&) = delete;

  // Replaces any source held by one new OpenAL source; false on failure.
  Bool create();
  void release();
  UInt getId() const { return m_source; }

  void setBuffer(iAudioBuffer* buffer) override;
  void detachBuffer() override;
  Bool hasBuffer() override;
  void play() override;
  void pause() override;
  void stop() override;
  void setLooping(Bool loop) override;
  Bool isLooping() override;
  void setVolume(Float gain) override;
  Float getVolume() override;
  void setPitch(Float pitch) override;
  Float getPitch() override;
  Bool isPlaying() override;
  Bool isPaused() override;

 private:
  Int getState();

  UInt m_source = 0;
  UInt m_generation = 0;
};

}  // namespace Engine
