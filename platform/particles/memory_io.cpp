/*
 * Serves a byte buffer as a read-only file. Read copies from the current position and moves it on,
 * Seek moves that position within the buffer, and Write takes nothing.
 */
#include <algorithm>
#include <cstring>

#include "platform/particles/pyro_io.h"

namespace PyroParticles {

int CMemoryFileIO::Read(void* buffer, int size) {
  // A negative size reads nothing, and a read past the end gives only the bytes left (0 at the
  // end).
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(size, 0)), m_bytes.size() - m_position);
  if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, count);
  m_position += count;
  return static_cast<int>(count);
}

int CMemoryFileIO::Write(const void*, int) { return 0; }

std::int64_t CMemoryFileIO::Seek(std::int64_t offset, int origin) {
  const auto size = static_cast<std::int64_t>(m_bytes.size());
  // The position stays within [0, size]: with 10 bytes and the position at 4, Seek(-9,
  // kSeekCurrent) lands at 0.
  const std::int64_t base = origin == kSeekCurrent ? Tell() : origin == kSeekEnd ? size : 0;
  // Clamped before it is added, so the sum cannot overflow.
  m_position = static_cast<std::size_t>(base + std::clamp(offset, -base, size - base));
  return Tell();
}

}  // namespace PyroParticles
