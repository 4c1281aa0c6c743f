// Stream callbacks over an open file, for a compressed-stream decoder that
// this build does not include.
#include "files/file.h"
#include "resource/pcmwave.h"

namespace Engine {

std::size_t waveStreamRead(void* destination, std::size_t size, std::size_t, void* file) {
  const Int got = static_cast<iFile*>(file)->read(destination, Int(size));
  return got > 0 ? std::size_t(got) : 0;
}

int waveStreamSeek(void* file, std::int64_t offset, int origin) {
  if (origin < 0 || origin > 2) return -1;
  return static_cast<int>(static_cast<iFile*>(file)->seek(Int(std::uint32_t(offset)), origin));
}

int waveStreamClose(void*) { return 0; }

long waveStreamTell(void* file) { return static_cast<iFile*>(file)->getSize(); }

void StreamSamples::free() {
  delete[] m_data;
  m_data = nullptr;
  m_size = 0;
}

Bool decodeStream(StreamSamples*) { return false; }

}  // namespace Engine
