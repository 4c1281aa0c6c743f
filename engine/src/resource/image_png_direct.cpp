// The direct path of the PNG decoder for the plain files our tools write:
// 8-bit RGB or RGBA, not interlaced, one run of IDAT chunks. The pixel data
// is inflated whole with libdeflate (well over twice zlib's speed) and
// unfiltered here. Any other kind of PNG goes to libpng, which then decides
// as before; so on the files it takes, it gives libpng's bytes. A file it
// takes and finds broken is refused here, in libpng's words: libpng would
// refuse it too, after decoding it whole once more.
#include <libdeflate.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "log/loadprofiler.h"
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

// The reason of the last refusal, built with the chunk's name.
thread_local char t_refusal[96];

// Throws "PNG refused: [<chunk>: ]<reason>." as libpng words it, a byte of
// the chunk's type that is not a letter in hexadecimal within brackets.
[[noreturn]] void refuse(const char* reason, const std::uint8_t* chunk = nullptr) {
  char name[4 * 4 + 1] = {};
  for (int i = 0, at = 0; chunk && i < 4; ++i)
    at += std::snprintf(name + at, sizeof name - static_cast<std::size_t>(at), isLetter(chunk[i]) ? "%c" : "[%02x]",
                        chunk[i]);
  std::snprintf(t_refusal, sizeof t_refusal, "PNG refused: %s%s%s.", name, chunk ? ": " : "", reason);
  throw static_cast<const char*>(t_refusal);
}

// Walks the chunks, checking what the direct path relies on; false for
// another kind of PNG, which it leaves to libpng. A fault libpng refuses as
// well (the file cut short, a chunk's type or length out of range, a
// critical chunk's check sum) is refused at once: libpng would meet it only
// after decoding the rows before it.
Bool readLayout(const std::uint8_t* bytes, UInt size, Layout& layout) {
  if (!bytes || size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return false;
  std::size_t at = 8;
  Bool idat_ended = false;
  for (;;) {
    if (size - at < 12) refuse("the file ends early");
    const std::uint32_t length = bigEndian(bytes + at);
    const std::uint8_t* type = bytes + at + 4;
    // The chunk walk's own words, which other pictures get for it too.
    if (length > size - at - 12) throw "Image chunk longer than the file.";
    if (length > 0x7FFFFFFFu) refuse("PNG unsigned integer out of range");
    if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
      refuse("invalid chunk type", type);
    const std::uint8_t* body = type + 4;
    const Bool critical = (type[0] & 0x20) == 0;
    if (critical && libdeflate_crc32(0, type, length + 4) != bigEndian(body + length)) refuse("CRC error", type);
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

// Inflates the zlib stream of the pixel data into exactly `expected` bytes,
// refusing it as zlib and libpng do: its header, its data, what they
// inflate to, the check of what they inflate to.
void inflateRows(libdeflate_decompressor* handle, const std::uint8_t* compressed, std::size_t size,
                 std::uint8_t* rows, std::size_t expected) {
  static const std::uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
  // Deflate with a window of at most 32 KiB and no preset dictionary.
  if (size < 2 || (compressed[0] & 0x0F) != 8 || (compressed[0] >> 4) > 7 || (compressed[1] & 0x20) != 0 ||
      ((compressed[0] << 8) | compressed[1]) % 31 != 0)
    refuse("incorrect header check", kIdat);
  std::size_t used = 0, produced = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress_ex(handle, compressed + 2, size - 2, rows, expected, &used, &produced);
  if (result == LIBDEFLATE_INSUFFICIENT_SPACE) refuse("the image data inflate to more than the picture's sides need");
  if (result != LIBDEFLATE_SUCCESS) refuse("invalid compressed data", kIdat);
  if (produced != expected) refuse("Not enough image data");
  const std::size_t after = 2 + used;
  if (size - after < 4 || libdeflate_adler32(1, rows, expected) != bigEndian(compressed + after))
    refuse("incorrect data check", kIdat);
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
  // data can give is refused before anything is allocated for it.
  if (expected / kMaxDeflateRatio > layout.idat_bytes) refuse("Not enough image data");
  static thread_local Decompressor decompressor;
  if (!decompressor.handle) return false;
  const std::uint8_t* compressed = joinedIdat(layout);
  // One byte more: the unfilter reads four bytes for the last RGB pixel.
  std::uint8_t* filtered = t_buffers.filtered.reserve(expected + 1);
  filtered[expected] = 0;
  ++LoadProfiler::m_image_decode_count;
  inflateRows(decompressor.handle, compressed, layout.idat_bytes, filtered, expected);
  for (UInt y = 0; y < layout.height; ++y)
    if (filtered[y * row_bytes] >= kPngFilterCount) refuse("bad adaptive filter value");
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
