/*
 * Reads a file front to back through a 64 KiB buffer. The size is taken once at construction, with
 * a negative size counted as 0. read copies out of the buffered window and refills it at the
 * current position whenever that position lies outside the window, while skip only moves the
 * position. The headers mode fills through readHead instead of read.
 */
#include "files/file_reader.h"

#include <algorithm>
#include <cstring>

#include "files/file.h"

namespace Engine {

namespace {

// Small enough to be no memory, large enough that a file of many small
// chunks costs few reads.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

cFileReader::cFileReader(iFile& file, eFileReading reading) : m_file(file), m_reading(reading), m_buffer(kBufferBytes) {
  const LongLong size = file.getSize();
  m_size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

Bool cFileReader::fill() {
  // m_position is within m_size, which came from a LongLong.
  const LongLong position = static_cast<LongLong>(m_position);
  if (m_file.seek(position, 0) != position) return false;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(m_buffer.size(), left()));
  const Int got = m_reading == eFileReading::headers ? m_file.readHead(m_buffer.data(), static_cast<Int>(wanted))
                                                      : m_file.read(m_buffer.data(), static_cast<Int>(wanted));
  m_buffer_start = m_position;
  m_buffered = got > 0 ? static_cast<std::size_t>(got) : 0;
  // A short read fails, though the bytes that did arrive stay buffered.
  return m_buffered == wanted;
}

Bool cFileReader::read(void* out, std::size_t count) {
  if (count > left()) return false;
  auto* to = static_cast<std::uint8_t*>(out);
  const std::uint64_t start = m_position;
  while (count > 0) {
    const Bool buffered = m_position >= m_buffer_start && m_position < m_buffer_start + m_buffered;
    if (!buffered && !fill()) {
      // A failed read leaves the position where it started, though `out` may already hold some of
      // the bytes.
      m_position = start;
      return false;
    }
    const std::size_t at = static_cast<std::size_t>(m_position - m_buffer_start);
    // Position 65530 in a 65536-byte window starting at 0 gives a piece of 6 bytes; the rest comes
    // after a refill at 65536.
    const std::size_t piece = std::min(count, m_buffered - at);
    std::memcpy(to, m_buffer.data() + at, piece);
    to += piece;
    count -= piece;
    m_position += piece;
  }
  return true;
}

Bool cFileReader::skip(std::uint64_t count) {
  // Skipping past the end moves the position to the end and reports failure.
  if (count > left()) {
    m_position = m_size;
    return false;
  }
  m_position += count;
  return true;
}

}  // namespace Engine
