/*
 * Stands in for the audio device of the sound manager. cScriptedAudio installs a factory whose
 * device hands out voices that only record their state and buffers that only count bytes. Every
 * voice joins a global list when made and leaves it when deleted, so playingCount() and endAll()
 * see the live voices. Buffers add their size to a global total and take it away when deleted. A
 * voice never stops by itself; only stop() or endAll() stops it.
 */
#include "scripted_audio.h"

#include <algorithm>
#include <cstdint>

namespace Harness {

namespace {

class cVoice;
// Voices are owned by whoever got them from createSource; the list only points at them.
std::vector<cVoice*> g_voices;

class cVoice : public Engine::iAudioSource {
 public:
  cVoice() { g_voices.push_back(this); }
  ~cVoice() override { g_voices.erase(std::remove(g_voices.begin(), g_voices.end(), this), g_voices.end()); }
  void setBuffer(Engine::iAudioBuffer* buffer) override { m_buffer = buffer; }
  void detachBuffer() override { m_buffer = nullptr; }
  Bool hasBuffer() override { return m_buffer != nullptr; }
  void play() override { m_state = kPlaying; }
  void pause() override {
    // Only a playing voice pauses, so isPaused is true only after play and pause.
    if (m_state == kPlaying) m_state = kPaused;
  }
  void stop() override { m_state = kStopped; }
  void setLooping(Bool loop) override { m_loop = loop; }
  Bool isLooping() override { return m_loop; }
  void setVolume(Float gain) override { m_gain = gain; }
  Float getVolume() override { return m_gain; }
  void setPitch(Float pitch) override { m_pitch = pitch; }
  Float getPitch() override { return m_pitch; }
  Bool isPlaying() override { return m_state == kPlaying; }
  Bool isPaused() override { return m_state == kPaused; }

 private:
  enum State { kInitial, kPlaying, kPaused, kStopped };
  State m_state = kInitial;
  Engine::iAudioBuffer* m_buffer = nullptr;
  Bool m_loop = false;
  Float m_gain = 1.0f;
  Float m_pitch = 1.0f;
};

long long g_buffered = 0;

class cBuffer : public Engine::iAudioBuffer {
 public:
  ~cBuffer() override { g_buffered -= m_size; }
  Bool create(Int, Int, Int, Int size) override {
    // A second create adjusts by the difference: 100 bytes then 40 leaves 40 counted for this
    // buffer.
    g_buffered += size - m_size;
    m_size = size;
    return true;
  }
  // Sample data is dropped; only sizes count.
  Bool upload(const void*, Int) override { return true; }
  Bool uploadPiece(Int, const void*, Int) override { return true; }

 private:
  Int m_size = 0;
};

class cDevice : public Engine::iAudioDevice {
 public:
  Bool init() override { return true; }
  void shutdown() override {}
  Engine::iAudioSource* createSource() override { return new cVoice(); }
  Engine::iAudioBuffer* createBuffer() override { return new cBuffer(); }
  void suspend() override {}
  void resume() override {}
};

// Handed to the factory setting by address.
Engine::iAudioDevice* makeDevice() { return new cDevice(); }

// Little-endian bytes, low first: le(16, 2) gives 0x10 then 0x00.
std::string le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

cScriptedAudio::cScriptedAudio() { Engine::setAudioDeviceFactory(&makeDevice); }

// Sets the factory back to null.
cScriptedAudio::~cScriptedAudio() { Engine::setAudioDeviceFactory(nullptr); }

int cScriptedAudio::playingCount() const {
  return static_cast<int>(std::count_if(g_voices.begin(), g_voices.end(), [](cVoice* v) { return v->isPlaying(); }));
}

long long cScriptedAudio::bufferedBytes() const { return g_buffered; }

void cScriptedAudio::endAll() {
  for (cVoice* voice : g_voices) voice->stop();
}

std::string toneWave(unsigned frames) {
  std::string samples;
  // The sample alternates between two levels every 8 frames: frames 0 to 7 take the second, 8 to
  // 15 the first.
  for (unsigned i = 0; i < frames; ++i) samples += le((i / 8) % 2 ? 0x2000 : 0xE000, 2);
  // PCM, one channel, 22050 Hz, 44100 bytes a second (22050 times 2), 2 bytes a frame, 16 bits.
  const std::string format = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  const std::string chunks =
      "fmt " + le(16, 4) + format + "data" + le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
  // The RIFF size counts "WAVE" plus the chunks: 64 frames give 128 sample bytes, chunks of 160
  // and a size of 164.
  return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

}  // namespace Harness
