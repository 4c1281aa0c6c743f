#include "pack_entry_data.h"

#include <libdeflate.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace Engine {

namespace {

// Deflate cannot expand more than 1032 to 1: a larger size is a damaged
// directory.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr Int kDeflated = 8;

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* decompressor() {
  thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> one(
      libdeflate_alloc_decompressor());
  return one.get();
}

bool readAt(Int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::pread(descriptor, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

Bool entryFits(const PackData& pack, const PackEntryLayout& layout) {
  if (pack.descriptor < 0 || layout.offset > pack.size || layout.packed > pack.size - layout.offset) return false;
  if (layout.method == 0) return layout.packed == layout.size;
  return layout.method == kDeflated && layout.size <= layout.packed * kMaxDeflateRatio;
}

EntryData readEntryData(const PackData& pack, const PackEntryLayout& layout, std::uint8_t* out) {
  if (!entryFits(pack, layout)) return EntryData::unreadable;
  const std::size_t size = static_cast<std::size_t>(layout.size);
  if (layout.method == 0) {
    if (!readAt(pack.descriptor, layout.offset, out, size)) return EntryData::unreadable;
  } else {
    std::vector<std::uint8_t> input(static_cast<std::size_t>(layout.packed));
    if (!readAt(pack.descriptor, layout.offset, input.data(), input.size())) return EntryData::unreadable;
    libdeflate_decompressor* inflater = decompressor();
    if (!inflater ||
        libdeflate_deflate_decompress(inflater, input.data(), input.size(), out, size, nullptr) != LIBDEFLATE_SUCCESS)
      return EntryData::unreadable;
  }
  return libdeflate_crc32(0, out, size) == layout.crc ? EntryData::ok : EntryData::checksum;
}

}  // namespace Engine
