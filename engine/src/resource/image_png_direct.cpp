// The direct path of the PNG decoder for the plain files our tools write:
// 8-bit RGB or RGBA, not interlaced, one run of IDAT chunks. The pixel data
// is inflated whole with libdeflate (well over twice zlib's speed) and
// unfiltered here. Anything else, and any file this path finds the least
// fault with, goes to libpng, which then decides as before; so on the files
// it takes, it gives libpng's bytes.
#include <libdeflate.h>

#include <cstring>
#include <memory>

#include "png_unfilter.h"
#include "resource/image.h"

namespace Engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kColourRgb = 2;
constexpr int kColourRgba = 6;
// As libpng's limit on one ancillary chunk.
constexpr std::uint32_t kMaxAncillaryBytes = 8u << 20;
constexpr std::size_t kMaxDeflateRatio = 1032;
// A buffer above this (a picture beyond 2048 x 2048) is not kept for the
// next picture.
constexpr std::size_t kMaxKeptBytes = 17u << 20;

Bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::uint32_t bigEndian(const std::uint8_t* at) {
  return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
         (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}

// A block kept from one picture to the next: the first touch of a fresh
// page costs more here than inflating into it, and a fresh block of a few
// megabytes is hundreds of them. Not zeroed; every byte used is written.
class cScratch {
 public:
  std::uint8_t* reserve(std::size_t bytes) {
    if (bytes > m_size || m_size > kMaxKeptBytes) {
      m_block.reset();  // before the new one: never both at once
      m_block.reset(new std::uint8_t[bytes]);
      m_size = bytes;
    }
    return m_block.get();
  }
  std::size_t size() const { return m_size; }
  void trim() {
    if (m_size <= kMaxKeptBytes) return;
    m_block.reset();
    m_size = 0;
  }

 private:
  std::unique_ptr<std::uint8_t[]> m_block;
  std::size_t m_size = 0;
};

struct ThreadBuffers {
  cScratch compressed;  // the IDAT chunks joined, when there are several
  cScratch filtered;    // the inflated rows
};

thread_local ThreadBuffers t_buffers;

struct Decompressor {
  libdeflate_decompressor* handle = libdeflate_alloc_decompressor();
  ~Decompressor() { libdeflate_free_decompressor(handle); }
  Decompressor() = default;
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

struct Layout {
  UInt width = 0;
  UInt height = 0;
  int colour = -1;
  const std::uint8_t* first_idat = nullptr;  // the data of the first IDAT chunk
  std::size_t idat_bytes = 0;
  std::size_t idat_chunks = 0;
};

// Walks the chunks, checking what the direct path relies on; false for
// anything it leaves to libpng.
Bool readLayout(const std::uint8_t* bytes, UInt size, Layout& layout) {
  if (!bytes || size < 8 + 25 || std::memcmp(bytes, kSignature, 8) != 0) return false;
  std::size_t at = 8;
  Bool idat_ended = false;
  for (;;) {
    if (size - at < 12) return false;
    const std::uint32_t length = bigEndian(bytes + at);
    const std::uint8_t* type = bytes + at + 4;
    if (length > 0x7FFFFFFFu || length > size - at - 12) return false;
    if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) return false;
    const std::uint8_t* body = type + 4;
    const Bool critical = (type[0] & 0x20) == 0;
    if (critical && libdeflate_crc32(0, type, length + 4) != bigEndian(body + length)) return false;
    if (at == 8) {
      // IHDR: the sides, 8 bits, RGB or RGBA, the standard methods, no interlace.
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      layout.width = bigEndian(body);
      layout.height = bigEndian(body + 4);
      layout.colour = body[9];
      if (layout.width == 0 || layout.height == 0 || layout.width > kMaxImageSide || layout.height > kMaxImageSide ||
          body[8] != 8 || (layout.colour != kColourRgb && layout.colour != kColourRgba) || body[10] != 0 ||
          body[11] != 0 || body[12] != 0)
        return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (idat_ended) return false;
      if (layout.idat_chunks++ == 0) layout.first_idat = body;
      layout.idat_bytes += length;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return length == 0 && layout.idat_chunks > 0;
    } else {
      // Ancillary chunks other than transparency leave the pixels alone.
      if (critical || std::memcmp(type, "tRNS", 4) == 0 || length > kMaxAncillaryBytes) return false;
      if (layout.idat_chunks > 0) idat_ended = true;
    }
    at += 12 + static_cast<std::size_t>(length);
  }
}

// The pixel data as one block: the chunk itself when there is one (the
// files our tools write), the run of chunks joined otherwise.
const std::uint8_t* joinedIdat(const Layout& layout) {
  if (layout.idat_chunks == 1) return layout.first_idat;
  std::uint8_t* joined = t_buffers.compressed.reserve(layout.idat_bytes);
  const std::uint8_t* chunk = layout.first_idat - 8;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < layout.idat_chunks; ++i) {
    const std::uint32_t length = bigEndian(chunk);
    std::memcpy(joined + filled, chunk + 8, length);
    filled += length;
    chunk += 12 + static_cast<std::size_t>(length);
  }
  return joined;
}

}  // namespace

cPlainPng::~cPlainPng() {
  t_buffers.compressed.trim();
  t_buffers.filtered.trim();
}

std::size_t cPlainPng::keptBytes() { return t_buffers.compressed.size() + t_buffers.filtered.size(); }

Bool cPlainPng::read(const void* data, UInt size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Layout layout;
  if (!readLayout(bytes, size, layout)) return false;
  const std::size_t channels = layout.colour == kColourRgba ? 4 : 3;
  const std::size_t row_bytes = static_cast<std::size_t>(layout.width) * channels + 1;
  const std::size_t expected = row_bytes * layout.height;
  // Deflate shrinks by at most 1032 to 1: a header claiming more than its
  // data can give is left to libpng before anything is allocated for it.
  if (expected / kMaxDeflateRatio > layout.idat_bytes) return false;
  const std::uint8_t* compressed = joinedIdat(layout);
  // One byte more: the unfilter reads four bytes for the last RGB pixel.
  std::uint8_t* filtered = t_buffers.filtered.reserve(expected + 1);
  filtered[expected] = 0;
  static thread_local Decompressor decompressor;
  std::size_t produced = 0;
  if (!decompressor.handle ||
      libdeflate_zlib_decompress(decompressor.handle, compressed, layout.idat_bytes, filtered, expected, &produced) !=
          LIBDEFLATE_SUCCESS ||
      produced != expected)
    return false;
  for (UInt y = 0; y < layout.height; ++y)
    if (filtered[y * row_bytes] >= kPngFilterCount) return false;
  m_width = layout.width;
  m_height = layout.height;
  m_channels = static_cast<UInt>(channels);
  m_filtered = filtered;
  return true;
}

void cPlainPng::writeBgraRows(UInt first, UInt count, std::uint8_t* rows, std::size_t pitch,
                              const std::uint8_t* above) const {
  const std::size_t row_bytes = static_cast<std::size_t>(m_width) * m_channels + 1;
  for (UInt y = 0; y < count; ++y) {
    const std::uint8_t* row = m_filtered + (first + y) * row_bytes;
    std::uint8_t* out = rows + y * pitch;
    unfilterToBgra(row[0], row + 1, m_width, m_channels, above, out);
    above = out;
  }
}

}  // namespace Engine
