// How many bytes a picture file can need: its image data as loosely coded
// as a sound encoder codes them, from its headers. A file larger than that
// by more than the files' slack is not read (files/file_bytes.h).
#include "image_content.h"

#include <algorithm>
#include <cstring>

#include "files/file_reader.h"
#include "image_chunks.h"
#include "resource/image.h"

namespace Engine {

namespace {

// A JPEG's data for one component of a pixel: a baseline encode of noise
// at quality 100 takes about one byte; four leave room for any coding a
// JNG may hold.
constexpr std::uint64_t kJpegBytesPerSample = 4;

// The data in chunks: 12 bytes each, and encoders write chunks of a few
// kilobytes at least.
std::uint64_t inChunks(std::uint64_t data) { return data + data / 256 + 12; }

UInt pngChannels(UInt colour_type) {
  switch (colour_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

// The IDAT data of the image an IHDR chunk (13 bytes) opens.
std::uint64_t pngImageBytes(const std::uint8_t* ihdr) {
  const UInt depth = ihdr[8], channels = pngChannels(ihdr[9]);
  if (channels == 0 || depth == 0 || depth > 16) return 0;
  return inChunks(deflatedBound(pngFilteredBytes(readBe32(ihdr), readBe32(ihdr + 4), depth * channels, ihdr[12] == 1)));
}

// The JDAT, and the IDAT or JDAA, data of the image a JHDR chunk (16
// bytes) opens: grey or colour JPEG data, and an alpha channel deflated or
// as JPEG data of its own.
std::uint64_t jngImageBytes(const std::uint8_t* jhdr) {
  const std::uint64_t width = readBe32(jhdr), height = readBe32(jhdr + 4);
  const UInt colour_type = jhdr[8], alpha_depth = jhdr[12], alpha_coding = jhdr[13];
  const std::uint64_t components = colour_type == 10 || colour_type == 14 ? 3 : 1;
  std::uint64_t bytes = inChunks(width * height * components * kJpegBytesPerSample);
  if (colour_type == 12 || colour_type == 14)
    bytes += inChunks(alpha_coding == 8 ? width * height * kJpegBytesPerSample
                                        : deflatedBound(pngFilteredBytes(width, height, alpha_depth, jhdr[15] == 1)));
  return bytes;
}

}  // namespace

std::uint64_t pngFilteredBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel, Bool interlaced) {
  const auto rows = [bitsPerPixel](std::uint64_t w, std::uint64_t h) {
    return w == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
  };
  if (!interlaced) return rows(width, height);
  // Adam7: each pass's first column and row, and its steps.
  static const std::uint64_t kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  static const std::uint64_t kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  const auto count = [](std::uint64_t size, std::uint64_t start, std::uint64_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
  };
  std::uint64_t total = 0;
  for (int pass = 0; pass < 7; ++pass)
    total += rows(count(width, kStart[pass][0], kStep[pass][0]), count(height, kStart[pass][1], kStep[pass][1]));
  return total;
}

std::uint64_t deflatedBound(std::uint64_t size) { return size + ((size + 7) >> 3) + ((size + 63) >> 6) + 5 + 6; }

std::uint64_t pictureContentBytes(cFileReader& reader) {
  std::uint8_t head[8] = {};
  const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof head, reader.left()));
  if (!reader.read(head, got)) return 0;
  const UInt size = static_cast<UInt>(got);
  if (isRawImage(head, size)) {
    if (size < 8) return size;
    const std::uint64_t bytes_per_pixel = head[3] >= 1 && head[3] <= 3 ? 2 : 4;
    const std::uint64_t width = head[4] | (UInt{head[5]} << 8), height = head[6] | (UInt{head[7]} << 8);
    return 8 + width * height * bytes_per_pixel;
  }
  // Anything else is no picture: its first bytes are all a decoder looks at.
  if (!isChunkedImage(head, size)) return size;
  // A PNG's or JNG's header is its first chunk; an MNG's images follow its
  // MHDR, up to as many and as large as the decoder takes.
  const Bool mng = head[0] == 0x8A;
  std::uint64_t content = 8;
  UInt images = 0;
  std::uint64_t pixels = 0;
  std::uint8_t chunk[8 + 16];
  while (reader.left() >= 12 && reader.read(chunk, 8)) {
    const std::uint64_t length = readBe32(chunk);
    const std::uint8_t* type = chunk + 4;
    if (length + 4 > reader.left()) break;
    const Bool png = std::memcmp(type, "IHDR", 4) == 0 && length == 13;
    const Bool jng = std::memcmp(type, "JHDR", 4) == 0 && length == 16;
    if ((png || jng) && reader.read(chunk + 8, static_cast<std::size_t>(length))) {
      const std::uint64_t width = readBe32(chunk + 8), height = readBe32(chunk + 12);
      const Bool sides = width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
      if (sides && images < kMaxImageObjects &&
          pixels + width * height <= std::uint64_t{kMaxImageSide} * kMaxImageSide) {
        ++images;
        pixels += width * height;
        content += png ? pngImageBytes(chunk + 8) : jngImageBytes(chunk + 8);
      }
      reader.skip(4);
    } else {
      reader.skip(length + 4);
    }
    if (!mng || std::memcmp(type, "MEND", 4) == 0) break;
  }
  return content;
}

}  // namespace Engine
