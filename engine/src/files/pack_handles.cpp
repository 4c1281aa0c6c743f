/*
 * Pools idle minizip readers per pack path and caches one read-only descriptor per pack, with its
 * size, for positioned reads. take reuses a pooled reader or opens a new one over the descriptor
 * that data supplies, and give returns a reader to the pool, holding at most four per pack and
 * closing the rest. keep puts a caller's descriptor in place of opening by path. The destructor
 * closes pooled readers first, then the cached descriptors.
 */
#include "pack_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "pack_reader.h"

namespace Engine {

// Offsets past what off_t can hold return 0 without a read. Interrupted reads are retried, and the
// loop stops at end of file or on another error with what it has; e.g. a 100-byte file, offset 90,
// size 20 gives 10 bytes, then 0, and returns 10.
std::size_t readUpTo(Int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  std::size_t count = 0;
  while (count < size) {
    const ssize_t got = ::pread(descriptor, out + count, size - count, static_cast<off_t>(offset + count));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  return count;
}

// A size of 0 is always true.
Bool readAt(Int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  return readUpTo(descriptor, offset, out, size) == size;
}

cPackHandles::~cPackHandles() {
  for (auto& pack : m_idle)
    for (void* zip : pack.second) unzClose(zip);
  for (auto& pack : m_data)
    if (pack.second.descriptor >= 0) ::close(pack.second.descriptor);
}

void* cPackHandles::take(const String& pack_path) {
  const auto found = m_idle.find(pack_path);
  // Emptied vectors stay in the map, so this also covers a path whose pool ran dry.
  if (found != m_idle.end() && !found->second.empty()) {
    void* zip = found->second.back();
    found->second.pop_back();
    return zip;
  }
  // May open the pack by path and cache its descriptor for later calls.
  const PackData pack = data(pack_path);
  if (pack.descriptor < 0) return nullptr;
  zlib_filefunc_def functions = packFileFunctions(pack.descriptor);
  // The path only names the pack; every read goes through the descriptor.
  return unzOpen2(pack_path.c_str(), &functions);
}

void cPackHandles::give(const String& pack_path, void* zip) {
  std::vector<void*>& idle = m_idle[pack_path];
  // operator[] creates the pool on a path's first return.
  if (idle.size() < kMaxIdlePerPack) idle.push_back(zip);
  else unzClose(zip);
}

namespace {

// The descriptor's pack with its size; descriptor -1 (and the descriptor
// closed) when its size cannot be known.
PackData sized(Int descriptor) {
  PackData data;
  struct stat status {};
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0) {
    data.descriptor = descriptor;
    data.size = static_cast<std::uint64_t>(status.st_size);
  } else if (descriptor >= 0) {
    ::close(descriptor);
  }
  return data;
}

}  // namespace

// A descriptor that fstat rejects is closed and stored as -1, so data() then answers -1 from the
// map instead of opening the path.
void cPackHandles::keep(const String& pack_path, Int descriptor) {
  // Kept even when unusable: the path is never tried instead.
  PackData& kept = m_data[pack_path];
  if (kept.descriptor >= 0) ::close(kept.descriptor);
  kept = sized(descriptor);
}

PackData cPackHandles::data(const String& pack_path) {
  const auto found = m_data.find(pack_path);
  if (found != m_data.end()) return found->second;
  // Failures are not cached here, unlike keep.
  const PackData data = sized(::open(pack_path.c_str(), O_RDONLY | O_CLOEXEC));
  // A pack that cannot be opened is asked again next time.
  if (data.descriptor >= 0) m_data[pack_path] = data;
  return data;
}

}  // namespace Engine
