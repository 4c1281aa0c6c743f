/*
 * Adapts an engine file, opened through the engine's file manager, to the particle kit's file
 * interface and keeps its own position. Read and Write add only what actually moved, and Seek
 * takes the engine's answer, so Tell reports without asking the file.
 */
#include "common/pyrofile.h"

#include "files/file.h"
#include "files/file_manager.h"

namespace PyroParticles {

cPyroFile::cPyroFile(const char* path) { Open(path); }

cPyroFile::~cPyroFile() = default;

Bool cPyroFile::Open(const char* path) {
  m_file.reset();
  m_position = 0;
  Engine::iFileManager* files = Engine::iFileManager::instance();
  if (!path || !files) return false;
  m_file.reset(files->openFile(path));
  return IsOpen();
}

int cPyroFile::Read(void* buffer, int size) {
  if (!m_file || !buffer || size <= 0) return 0;
  const Int read = m_file->read(buffer, size);
  if (read > 0) m_position += read;
  // A negative engine result counts as nothing read and returns 0.
  return read > 0 ? read : 0;
}

int cPyroFile::Write(const void* buffer, int size) {
  if (!m_file || !buffer || size <= 0) return 0;
  const Int written = m_file->write(buffer, size);
  if (written > 0) m_position += written;
  return written > 0 ? written : 0;
}

std::int64_t cPyroFile::Seek(std::int64_t offset, int origin) {
  if (!m_file) return -1;
  const Int from = origin == kSeekCurrent ? 1 : origin == kSeekEnd ? 2 : 0;
  const LongLong position = m_file->seek(offset, from);
  // A failed seek, with a negative result, leaves m_position as it was.
  if (position >= 0) m_position = position;
  return position;
}

}  // namespace PyroParticles
