/*
 * Wraps a POSIX descriptor behind the engine's file interface, translating Windows-style access
 * and creation values into open flags. Opens retry on EAGAIN and EINTR and throw a text naming the
 * file on failure. Reads and writes loop until every byte moves or the call hits end or a hard
 * error, and reads add to the load profiler's counters. A handle of -1 marks the file closed; each
 * operation then returns 0 or false.
 */
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/cstring.h"
#include "files/beneath.h"
#include "files/file.h"
#include "log/loadprofiler.h"
#include "core/platform.h"
#include "path_text.h"

namespace Engine {

// Lets sizes and positions pass from lseek to LongLong results without conversion.
static_assert(sizeof(off_t) == sizeof(LongLong), "sizes and positions are the file system's own");

namespace {

// Neither GENERIC_READ nor GENERIC_WRITE still opens for reading. Any creation value besides
// CREATE_ALWAYS and CREATE_NEW adds no O_CREAT, so the file must already exist.
Int openMode(UInt access, Int creation) {
  const Bool read = (access & GENERIC_READ) != 0;
  const Bool write = (access & GENERIC_WRITE) != 0;
  Int mode = O_RDONLY;
  if (read && write) mode = O_RDWR;
  else if (write) mode = O_WRONLY;
  if (creation == CREATE_ALWAYS) mode |= O_CREAT | O_TRUNC;
  // Whatever holds the name (a FIFO, a link, a file shared with another
  // folder) is refused at once: never waited on, followed or written through.
  if (creation == CREATE_NEW) mode |= O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK;
  return mode | O_CLOEXEC;
}

// The 0600 mode only applies when a file is created. Any error other than EAGAIN or EINTR returns
// -1 with errno still set for the caller.
Int openRetrying(Int folder, const String& path, Int mode) {
  for (;;) {
    const Int handle =
        folder == AT_FDCWD ? ::openat(folder, path.c_str(), mode, 0600) : openBeneath(folder, path, mode, 0600);
    if (handle >= 0 || (errno != EAGAIN && errno != EINTR)) return handle;
  }
}

}  // namespace

// The same path serves as the name opened and the name shown in errors.
cRealFile::cRealFile(const String& path, UInt access, Int creation)
    : cRealFile(AT_FDCWD, path, path, access, creation) {}

cRealFile::cRealFile(const WString& path, UInt access, Int creation) {
  m_handle = openRetrying(AT_FDCWD, pathToUtf8(path), openMode(access, creation));
  // The message keeps the wide path as the caller gave it.
  if (m_handle < 0) throw cString<WString>(L"Can't open file \"" + path + L"\".");
}

cRealFile::cRealFile(Int folder, const String& name, const String& shown, UInt access, Int creation) {
  m_handle = openRetrying(folder, name, openMode(access, creation));
  if (m_handle < 0) throw cString<String>("Can't open file \"" + shown + "\".");
}

cRealFile::~cRealFile() { close(); }

// The current position is saved and restored around the seek to the end.
LongLong cRealFile::getSize() {
  if (m_handle < 0) return 0;
  const off_t here = ::lseek(m_handle, 0, SEEK_CUR);
  const off_t size = ::lseek(m_handle, 0, SEEK_END);
  ::lseek(m_handle, here, SEEK_SET);
  return size;
}

LongLong cRealFile::seek(LongLong offset, Int origin) {
  if (m_handle < 0) return 0;
  // Any origin other than 1 or 2 counts from the start.
  const Int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return ::lseek(m_handle, offset, whence);
}

Int cRealFile::read(void* buffer, Int size) {
  // Zero or negative sizes return 0 without touching the profiler.
  if (m_handle < 0 || size <= 0) return 0;
  const UInt start = getTimeMs();
  Int done = 0;
  while (done < size) {
    const ssize_t got = ::read(m_handle, static_cast<char*>(buffer) + done, size - done);
    if (got > 0) done += static_cast<Int>(got);
    else if (got == 0) break;
    else if (errno != EAGAIN && errno != EINTR) break;
  }
  // One profiled read per call, counting the bytes actually delivered.
  ++LoadProfiler::m_read_count;
  LoadProfiler::m_read_ms += getTimeMs() - start;
  LoadProfiler::m_read_bytes += static_cast<std::uint64_t>(done);
  return done;
}

Int cRealFile::write(const void* buffer, Int size) {
  if (m_handle < 0 || size <= 0) return 0;
  Int done = 0;
  while (done < size) {
    const ssize_t put = ::write(m_handle, static_cast<const char*>(buffer) + done, size - done);
    if (put > 0) done += static_cast<Int>(put);
    else if (put == 0) break;
    else if (errno != EAGAIN && errno != EINTR) break;
  }
  return done;
}

void cRealFile::close() {
  if (m_handle < 0) return;
  // Linux releases the descriptor even when close reports EINTR; closing
  // again could close a descriptor another thread has just been given.
  ::close(m_handle);
  m_handle = -1;
}

// A closed file reports false.
Bool cRealFile::sync() { return m_handle >= 0 && ::fsync(m_handle) == 0; }

}  // namespace Engine
