/*
 * Reads a pack entry's data and checks them against the directory's checksum. entryFits gates
 * every read. readEntryData reads a stored entry straight into `out` or inflates a deflated one
 * with a per-thread libdeflate decompressor. cEntryStream reads in pieces: stored entries by
 * position, deflated ones through a raw zlib stream fed 256 KiB at a time. The reading paths add
 * the bytes they produce to one atomic counter.
 */
#include "pack_entry_data.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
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

// For tests and measurements; an entry may be read on any thread.
std::atomic<std::uint64_t> g_unpacked{0};

libdeflate_decompressor* decompressor() {
  // There is one decompressor per thread, freed when the thread ends; it is null when allocation
  // failed, which readEntryData treats as unreadable.
  thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> one(libdeflate_alloc_decompressor());
  return one.get();
}

}  // namespace

std::uint64_t entryBytesUnpacked() { return g_unpacked.load(); }

Bool entryFits(const PackData& pack, const PackEntryLayout& layout) {
  // The offset is checked before the subtraction so that it cannot wrap: a pack size of 100 with
  // offset 90 and packed 20 is refused.
  if (pack.descriptor < 0 || layout.offset > pack.size || layout.packed > pack.size - layout.offset) return false;
  if (layout.method == 0) return layout.packed == layout.size;
  // Ten compressed bytes may claim up to 10320 uncompressed bytes; any method other than stored or
  // deflated is refused.
  return layout.method == kDeflated && layout.size <= layout.packed * kMaxDeflateRatio;
}

EntryData readEntryData(const PackData& pack, const PackEntryLayout& layout, std::uint8_t* out) {
  if (!entryFits(pack, layout)) return EntryData::unreadable;
  const std::size_t size = static_cast<std::size_t>(layout.size);
  // Bytes are counted before reading, so failed reads are counted too.
  g_unpacked += size;
  if (layout.method == 0) {
    if (!readAt(pack.descriptor, layout.offset, out, size)) return EntryData::unreadable;
  } else {
    std::vector<std::uint8_t> input(static_cast<std::size_t>(layout.packed));
    if (!readAt(pack.descriptor, layout.offset, input.data(), input.size())) return EntryData::unreadable;
    libdeflate_decompressor* inflater = decompressor();
    // With no actual-size pointer, libdeflate succeeds only when the data inflate to exactly
    // `size` bytes.
    if (!inflater ||
        libdeflate_deflate_decompress(inflater, input.data(), input.size(), out, size, nullptr) != LIBDEFLATE_SUCCESS)
      return EntryData::unreadable;
  }
  return libdeflate_crc32(0, out, size) == layout.crc ? EntryData::ok : EntryData::checksum;
}

namespace {

// The pieces an entry is read in, for its checksum and for passing over.
constexpr std::size_t kPieceBytes = 256 * 1024;

}  // namespace

cEntryStream::cEntryStream(const PackData& pack, const PackEntryLayout& layout) : m_pack(pack), m_layout(layout) {}

cEntryStream::~cEntryStream() {
  if (m_inflating) inflateEnd(&m_stream);
}

Bool cEntryStream::restart() {
  if (m_inflating) inflateEnd(&m_stream);
  m_stream = z_stream{};
  // Negative window bits select raw deflate with no zlib header, as a zip entry holds it.
  m_inflating = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
  m_packed_read = 0;
  m_produced = 0;
  m_input.resize(kPieceBytes);
  return m_inflating;
}

Bool cEntryStream::feed() {
  if (m_stream.avail_in > 0) return true;
  const std::size_t piece =
      static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, m_layout.packed - m_packed_read));
  // Having nothing left to give is not a failure here; inflate decides whether the stream has
  // ended.
  if (piece == 0) return true;
  if (!readAt(m_pack.descriptor, m_layout.offset + m_packed_read, m_input.data(), piece)) return false;
  m_packed_read += piece;
  m_stream.next_in = m_input.data();
  m_stream.avail_in = static_cast<uInt>(piece);
  return true;
}

Bool cEntryStream::inflateNext(std::uint8_t* out, std::size_t count) {
  // A null `out` passes over bytes by inflating them into scratch, at most 256 KiB per round.
  if (!out) m_scratch.resize(kPieceBytes);
  while (count > 0) {
    if (!feed()) return false;
    const std::size_t wanted = out ? count : std::min(count, m_scratch.size());
    m_stream.next_out = out ? out : m_scratch.data();
    m_stream.avail_out = static_cast<uInt>(wanted);
    const int result = inflate(&m_stream, Z_NO_FLUSH);
    const std::size_t produced = wanted - m_stream.avail_out;
    m_produced += produced;
    g_unpacked += produced;
    count -= produced;
    if (out) out += produced;
    // Reaching the stream's end counts as success only if it falls exactly after the bytes asked
    // for.
    if (result == Z_STREAM_END) return count == 0;
    // Z_BUF_ERROR: no progress, the compressed data ended early.
    if (result != Z_OK) return false;
  }
  return true;
}

EntryData cEntryStream::check() {
  if (!entryFits(m_pack, m_layout)) return EntryData::unreadable;
  std::uint32_t crc = 0;
  if (m_layout.method == 0) {
    m_scratch.resize(kPieceBytes);
    for (std::uint64_t at = 0; at < m_layout.size;) {
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, m_layout.size - at));
      if (!readAt(m_pack.descriptor, m_layout.offset + at, m_scratch.data(), piece)) return EntryData::unreadable;
      g_unpacked += piece;
      crc = libdeflate_crc32(crc, m_scratch.data(), piece);
      at += piece;
    }
  } else {
    if (!restart()) return EntryData::unreadable;
    std::vector<std::uint8_t> piece(kPieceBytes);
    for (std::uint64_t at = 0; at < m_layout.size;) {
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, m_layout.size - at));
      if (!inflateNext(piece.data(), count)) return EntryData::unreadable;
      crc = libdeflate_crc32(crc, piece.data(), count);
      at += count;
    }
    // The data must end where the directory says they do.
    for (int result = Z_OK; result != Z_STREAM_END;) {
      std::uint8_t more = 0;
      m_stream.next_out = &more;
      // One more byte is asked for past the entry's size; getting it means the data run longer
      // than the directory says.
      m_stream.avail_out = 1;
      if (!feed()) return EntryData::unreadable;
      result = inflate(&m_stream, Z_NO_FLUSH);
      if (m_stream.avail_out == 0 || (result != Z_OK && result != Z_STREAM_END)) return EntryData::unreadable;
    }
    // Starts afresh so that a later read begins at the entry's front.
    restart();
  }
  // Frees the scratch memory rather than keeping a piece-sized buffer around.
  m_scratch = std::vector<std::uint8_t>();
  return crc == m_layout.crc ? EntryData::ok : EntryData::checksum;
}

Bool cEntryStream::read(std::uint64_t position, std::uint8_t* out, std::size_t count) {
  // Ordered so that neither test can wrap.
  if (position > m_layout.size || count > m_layout.size - position) return false;
  if (m_layout.method == 0) {
    g_unpacked += count;
    return readAt(m_pack.descriptor, m_layout.offset + position, out, count);
  }
  // Inflating only goes forward: with 1000 bytes produced, a read at 400 restarts and passes over
  // 400 bytes, while a read at 1500 passes over 500 bytes from where it is.
  if ((!m_inflating || position < m_produced) && !restart()) return false;
  return inflateNext(nullptr, static_cast<std::size_t>(position - m_produced)) && inflateNext(out, count);
}

}  // namespace Engine
