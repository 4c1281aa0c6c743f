#pragma once
// The file the kit reads an effect from. The program implements it over its
// own files; CMemoryFileIO reads bytes already in memory (tools, tests).
#include <cstdint>
#include <vector>

namespace PyroParticles {

// Seek origins.
enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// Positions are 64-bit, as wide as the file system's: a file's size is
// never cut. One read or write moves at most an int.
class IPyroFileIO {
 public:
  virtual ~IPyroFileIO() = default;
  // Bytes read (fewer at the end of the file, 0 when nothing is left).
  virtual int Read(void* buffer, int size) = 0;
  virtual int Write(const void* buffer, int size) = 0;
  // The new position, or -1 when the file cannot seek.
  virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
  virtual std::int64_t Tell() = 0;
};

class CMemoryFileIO : public IPyroFileIO {
 public:
  explicit CMemoryFileIO(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  CMemoryFileIO(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
  int Read(void* buffer, int size) override;
  // Writes nothing: the bytes are read only.
  int Write(const void* buffer, int size) override;
  // Clamps the new position to the bytes.
  std::int64_t Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() override { return static_cast<std::int64_t>(m_position); }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

}  // namespace PyroParticles
