#pragma once
// The wave reader: decodes a RIFF WAVE file of PCM samples whole into
// memory. Accepted: "RIFF", "WAVE", the "fmt " chunk first (16 to 1,023
// bytes) and the "data" chunk right after it; anything after the data is
// ignored. Files come from outside and are checked before anything is
// allocated from their numbers.
#include <cstdint>

#include "core/types.h"

namespace Engine {

class iFile;

class cPcmWave {
 public:
  cPcmWave() = default;
  ~cPcmWave() { free(); }
  cPcmWave(const cPcmWave&) = delete;
  cPcmWave& operator=(const cPcmWave&) = delete;

  // Deletes the samples and sets every field 0.
  void clear();
  // Deletes the samples.
  void free();
  // Decodes an open file positioned at its start; `name` only names the
  // file in log lines. False leaves no samples.
  Bool read(iFile& file, const String& name = String());
  // Opens the file through the file manager, reads and closes it.
  Bool load(const String& name);

  const std::uint8_t* getData() const { return m_data; }
  Int getSize() const { return m_size; }
  Int getBits() const { return m_bits; }
  Int getFrequency() const { return m_frequency; }
  Int getChannels() const { return m_channels; }

 private:
  std::uint8_t* m_data = nullptr;
  Int m_size = 0;
  Int m_bits = 0;
  Int m_frequency = 0;
  Int m_channels = 0;
};

// Stream callbacks over an iFile passed as an opaque data source, for a
// compressed-stream decoder; no decoder is built in, so the decode entry
// always fails.
std::size_t waveStreamRead(void* destination, std::size_t size, std::size_t count, void* file);
int waveStreamSeek(void* file, std::int64_t offset, int origin);
int waveStreamClose(void* file);
long waveStreamTell(void* file);

// The sample block such a decoder would fill.
struct StreamSamples {
  std::uint8_t* m_data = nullptr;
  Int m_size = 0;
  void free();
};

Bool decodeStream(StreamSamples* samples);

}  // namespace Engine
