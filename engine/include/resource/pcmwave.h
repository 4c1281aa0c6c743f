#pragma once
// The wave reader: reads the header of a RIFF WAVE file of PCM samples and
// sends its samples to an audio buffer piece by piece, so that they are
// never held whole beside the buffer's own copy. Accepted: "RIFF", "WAVE",
// the "fmt " chunk first (16 to 1,023 bytes) and the "data" chunk right
// after it; anything after the data is ignored. Files come from outside:
// one larger than its user allows is refused before any byte of it is
// read, and nothing trusts the sizes the file claims.
#include <cstdint>
#include <memory>

#include "core/types.h"
#include "files/file.h"

namespace Engine {

class iAudioBuffer;

class cPcmWave {
 public:
  // The samples go to the buffer in pieces of at most this many bytes (a
  // whole number of frames of every format).
  static constexpr Int kPieceBytes = 256 * 1024;

  cPcmWave() = default;
  ~cPcmWave() { free(); }
  cPcmWave(const cPcmWave&) = delete;
  cPcmWave& operator=(const cPcmWave&) = delete;

  // Forgets the file and sets every field 0.
  void clear();
  // Forgets the file (closing it when the wave opened it): no samples are
  // left to send.
  void free();
  // Reads the header of an open file positioned at its start, up to its
  // first sample; the samples stay in the file, which must stay open until
  // `upload`. A file of more than `max_bytes` is refused unread. `name`
  // only names the file in log lines. False leaves nothing to send.
  Bool read(iFile& file, const String& name, Int max_bytes);
  // Opens the file through the file manager and reads its header; the wave
  // keeps the file open until it is freed.
  Bool load(const String& name, Int max_bytes);
  // Makes `buffer` a block of the wave's format and size and sends it the
  // samples, reading them from the file one piece at a time; false when
  // the back end refuses them or the file does not deliver them (logged).
  Bool upload(iAudioBuffer& buffer);

  // The samples' byte count: the data chunk's, within what the file holds.
  Int getSize() const { return m_size; }
  Int getBits() const { return m_bits; }
  Int getFrequency() const { return m_frequency; }
  Int getChannels() const { return m_channels; }

 private:
  iFile* m_file = nullptr;
  std::unique_ptr<iFile> m_opened;
  String m_name;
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
