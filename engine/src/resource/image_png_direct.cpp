// The direct path of the PNG decoder for the plain files our tools write:
// 8-bit RGB or RGBA, not interlaced, one run of IDAT chunks. The pixel data
// is inflated whole with libdeflate (well over twice zlib's speed, and
// inflating is most of a PNG's decoding) and unfiltered here. Anything else,
// and any file this path finds the least fault with, goes to libpng, which
// then decides as before; so on the files it takes, it gives libpng's bytes.
#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image_chunks.h"
#include "resource/image.h"

namespace Engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kColourRgb = 2;
constexpr int kColourRgba = 6;
// As libpng's limit on one ancillary chunk.
constexpr std::uint32_t kMaxAncillaryBytes = 8u << 20;
constexpr std::size_t kMaxDeflateRatio = 1032;

Bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::uint32_t bigEndian(const std::uint8_t* at) {
  return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
         (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}

struct Decompressor {
  libdeflate_decompressor* handle = libdeflate_alloc_decompressor();
  ~Decompressor() { libdeflate_free_decompressor(handle); }
  Decompressor() = default;
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes one row's filter in place; false for an unknown filter.
Bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::size_t bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (above)
        for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < length; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0;
        const int up = above ? above[i] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t left = i >= bpp ? row[i - bpp] : 0;
        const std::uint8_t up = above ? above[i] : 0;
        const std::uint8_t corner = above && i >= bpp ? above[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + paeth(left, up, corner));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

Bool decodePngDirect(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels) {
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  if (!bytes || size < 8 + 25 || std::memcmp(bytes, kSignature, 8) != 0) return false;
  std::size_t at = 8;
  UInt w = 0, h = 0;
  int colour = -1;
  std::vector<std::uint8_t> compressed;
  Bool idat_seen = false, idat_ended = false, ended = false;
  while (!ended) {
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
      w = bigEndian(body);
      h = bigEndian(body + 4);
      colour = body[9];
      if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || body[8] != 8 ||
          (colour != kColourRgb && colour != kColourRgba) || body[10] != 0 || body[11] != 0 || body[12] != 0)
        return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (idat_ended) return false;
      idat_seen = true;
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (length != 0) return false;
      ended = true;
    } else {
      // Ancillary chunks other than transparency leave the pixels alone.
      if (critical || std::memcmp(type, "tRNS", 4) == 0 || length > kMaxAncillaryBytes) return false;
      if (idat_seen) idat_ended = true;
    }
    at += 12 + static_cast<std::size_t>(length);
  }
  if (!idat_seen) return false;

  const std::size_t bpp = colour == kColourRgba ? 4 : 3;
  const std::size_t stride = static_cast<std::size_t>(w) * bpp;
  const std::size_t expected = (stride + 1) * h;
  // Deflate shrinks by at most 1032 to 1: a header claiming more than its
  // data can give is left to libpng before anything is allocated for it.
  if (expected / kMaxDeflateRatio > compressed.size()) return false;
  std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[expected]);
  Decompressor decompressor;
  std::size_t produced = 0;
  if (!decompressor.handle ||
      libdeflate_zlib_decompress(decompressor.handle, compressed.data(), compressed.size(), filtered.get(), expected,
                                 &produced) != LIBDEFLATE_SUCCESS ||
      produced != expected)
    return false;

  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(w) * h * 4]);
  const std::uint8_t* above = nullptr;
  for (UInt y = 0; y < h; ++y) {
    std::uint8_t* row = filtered.get() + static_cast<std::size_t>(y) * (stride + 1);
    if (!unfilter(row[0], row + 1, above, stride, bpp)) return false;
    above = row + 1;
    // R, G, B (, A) to B, G, R, A; without alpha the pixel is opaque.
    std::uint8_t* target = out.get() + static_cast<std::size_t>(y) * w * 4;
    for (UInt x = 0; x < w; ++x) {
      const std::uint8_t* source = above + static_cast<std::size_t>(x) * bpp;
      target[4 * x + 0] = source[2];
      target[4 * x + 1] = source[1];
      target[4 * x + 2] = source[0];
      target[4 * x + 3] = bpp == 4 ? source[3] : 0xFF;
    }
  }
  width = w;
  height = h;
  pixels = std::move(out);
  return true;
}

}  // namespace Engine
