// A wave file from untrusted bytes: the reader either refuses it, or sends
// a buffer exactly the samples it announced, all taken from the bytes given
// after the header, in order and in pieces no larger than its piece. A file
// larger than the bound is refused unread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/file.h"
#include "resource/pcmwave.h"
#include "sound/audiosystem.h"

namespace {

// Small enough for the fuzzer's inputs to pass it (scripts/fuzz.sh gives
// this target inputs up to 600,000 bytes), large enough for pieces below it.
constexpr Int kBound = 2 * Engine::cPcmWave::kPieceBytes;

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
    ++m_reads;
    const Int count = std::clamp(size, 0, m_size - m_position);
    std::memcpy(buffer, m_data + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
  }
  Int write(const void*, Int) override { return 0; }
  void close() override {}
  Int position() const { return m_position; }
  Int reads() const { return m_reads; }

 private:
  const std::uint8_t* m_data;
  Int m_size;
  Int m_position = 0;
  Int m_reads = 0;
};

// Checks every piece against the file's bytes as it comes.
class cCheckingBuffer : public Engine::iAudioBuffer {
 public:
  explicit cCheckingBuffer(const std::uint8_t* samples) : m_samples(samples) {}
  Bool create(Int, Int, Int, Int) override { return true; }
  Bool upload(const void* data, Int size) override {
    if (data || size < 0 || m_size >= 0) std::abort();
    m_size = size;
    return true;
  }
  Bool uploadPiece(Int offset, const void* data, Int size) override {
    if (m_size < 0 || offset != m_sent || size <= 0 || size > Engine::cPcmWave::kPieceBytes || size > m_size - offset)
      std::abort();
    if (std::memcmp(data, m_samples + offset, static_cast<std::size_t>(size)) != 0) std::abort();
    m_sent += size;
    return true;
  }
  Int size() const { return m_size; }
  Int sent() const { return m_sent; }

 private:
  const std::uint8_t* m_samples;
  Int m_size = -1;
  Int m_sent = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 24)) return 0;
  cBytesFile file(data, size);
  Engine::cPcmWave wave;
  if (!wave.read(file, "fuzz.wav", kBound)) {
    if (static_cast<Int>(size) > kBound && file.reads() != 0) std::abort();
    return 0;
  }
  if (static_cast<Int>(size) > kBound) std::abort();
  const Int header = file.position();
  if (wave.getSize() < 0 || wave.getSize() > static_cast<Int>(size) - header) std::abort();
  cCheckingBuffer buffer(data + header);
  if (!wave.upload(buffer) || buffer.size() != wave.getSize() || buffer.sent() != wave.getSize()) std::abort();
  return 0;
}
