#pragma once
// Reads the effect format's primitives front to back from bytes in memory.
// Every read past the end throws the format's archive error; room is made
// only for the records the bytes left can hold, and the memory the records
// read will take is checked against what the library allows before it is
// allocated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PyroParticles {

class ByteReader {
 public:
  // memoryElsewhere: what the library's other files take of kMaxEffectMemory.
  ByteReader(const std::uint8_t* data, std::size_t size, std::size_t memoryElsewhere = 0)
      : m_data(data), m_size(size), m_memoryElsewhere(memoryElsewhere) {}

  void read(void* out, std::size_t count);
  const std::uint8_t* take(std::size_t count);
  std::int32_t i32();
  std::uint32_t u32();
  float f32();
  bool b32() { return i32() != 0; }
  bool b8();
  std::string str();
  // The bytes of an embedded picture (a frame's, a mesh bitmap's), held; the
  // archive error when the file ends before they do.
  std::vector<std::uint8_t> picture(std::size_t count);
  // A count of records of at least minBytes each, which take recordBytes of
  // memory each once read; throws a "Corrupted .pyro file" error naming what
  // when it is negative. The memory held is that of the records room()
  // makes room for: the file is refused when they would take more than the
  // library allows. minBytes 0 checks the sign only: a byte count is then
  // checked by the read of the bytes.
  std::size_t count(std::size_t minBytes, const char* what, std::size_t recordBytes = 0);
  // Of `count` records of at least minBytes each, as many as the bytes left
  // can hold and the one the file's end would fall in: records are read one
  // at a time, so a count the file cannot hold ends at the read that finds
  // the end (the archive error), and room for more is never made.
  std::size_t room(std::size_t count, std::size_t minBytes) const {
    return minBytes == 0 ? count : std::min(count, remaining() / minBytes + 1);
  }
  // Counts memory the content will take, before it is allocated; refuses the
  // file past kMaxEffectMemory with what the other files take.
  void hold(std::size_t bytes);

  std::size_t position() const { return m_position; }
  std::size_t remaining() const { return m_size - m_position; }
  std::size_t held() const { return m_held; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  std::size_t m_memoryElsewhere;
  std::size_t m_held = 0;
};

// Throws CPyroException "Corrupted .pyro file: <detail>".
[[noreturn]] void throwCorrupted(const std::string& detail);

}  // namespace PyroParticles
