#include <algorithm>
#include <cstring>

#include "platform/particles/pyro_io.h"

namespace PyroParticles {

int CMemoryFileIO::Read(void* buffer, int size) {
  const int left = static_cast<int>(m_bytes.size()) - m_position;
  const int count = std::clamp(size, 0, left);
  if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(count));
  m_position += count;
  return count;
}

int CMemoryFileIO::Write(const void*, int) { return 0; }

int CMemoryFileIO::Seek(int offset, int origin) {
  const long long base = origin == kSeekCurrent ? m_position
                         : origin == kSeekEnd   ? static_cast<long long>(m_bytes.size())
                                                : 0;
  m_position = static_cast<int>(std::clamp<long long>(base + offset, 0, static_cast<long long>(m_bytes.size())));
  return m_position;
}

}  // namespace PyroParticles
