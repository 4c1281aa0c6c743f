// A wave file from untrusted bytes: the reader either refuses it or holds
// samples that all came from the bytes given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/file.h"
#include "resource/pcmwave.h"

namespace {

class cBytesFile : public Engine::iFile {
 public:
  cBytesFile(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(static_cast<Int>(size)) {}
  LongLong getSize() override { return m_size; }
  LongLong seek(LongLong offset, Int origin) override {
    const LongLong base = origin == 0 ? 0 : origin == 1 ? m_position : m_size;
    m_position = static_cast<Int>(std::clamp<LongLong>(base + offset, 0, m_size));
    return m_position;
  }
  Int read(void* buffer, Int size) override {
    const Int count = std::clamp(size, 0, m_size - m_position);
    std::memcpy(buffer, m_data + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
  }
  Int write(const void*, Int) override { return 0; }
  void close() override {}

 private:
  const std::uint8_t* m_data;
  Int m_size;
  Int m_position = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 24)) return 0;
  cBytesFile file(data, size);
  Engine::cPcmWave wave;
  if (!wave.read(file, "fuzz.wav")) return 0;
  if (wave.getSize() < 0 || static_cast<std::size_t>(wave.getSize()) > size) std::abort();
  if (wave.getSize() > 0 && !wave.getData()) std::abort();
  return 0;
}
