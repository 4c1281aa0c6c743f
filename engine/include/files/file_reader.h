#pragma once
// A file read front to back in small pieces through a buffer, passing over
// what is not wanted with the file's seek: the headers of a large file are
// read without its bytes being held.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/types.h"

namespace Engine {

class iFile;

// What the bytes read are for: content the reader uses (read whole from a
// pack entry checked first), or headers it weighs before deciding to read
// the file at all (iFile::readHead: a pack entry gives them unchecked, and
// inflates no further than them).
enum class eFileReading { content, headers };

class cFileReader {
 public:
  // Reads `file` from its start.
  explicit cFileReader(iFile& file, eFileReading reading = eFileReading::content);
  cFileReader(const cFileReader&) = delete;
  cFileReader& operator=(const cFileReader&) = delete;

  std::uint64_t size() const { return m_size; }
  std::uint64_t position() const { return m_position; }
  std::uint64_t left() const { return m_size - m_position; }

  // The next `count` bytes into `out`; false, and nothing taken, when fewer
  // are left or the file reads short.
  Bool read(void* out, std::size_t count);
  // Passes over `count` bytes without reading them; false, at the end, when
  // fewer are left.
  Bool skip(std::uint64_t count);

 private:
  // Reads the buffer's worth of bytes from m_position on.
  Bool fill();

  iFile& m_file;
  eFileReading m_reading;
  std::uint64_t m_size = 0;
  std::uint64_t m_position = 0;
  std::vector<std::uint8_t> m_buffer;
  std::uint64_t m_buffer_start = 0;  // where the buffered bytes lie in the file
  std::size_t m_buffered = 0;
};

}  // namespace Engine
