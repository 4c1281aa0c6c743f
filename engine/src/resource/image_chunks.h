#pragma once
// Reading an image file's claimed sizes before any decoder allocates for
// them, and the PNG decoder that keeps the stored values.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/types.h"

namespace Engine {

// A chunk's big-endian 32-bit field.
inline UInt readBe32(const std::uint8_t* p) {
  return (UInt(p[0]) << 24) | (UInt(p[1]) << 16) | (UInt(p[2]) << 8) | UInt(p[3]);
}

// Whether the chunk's four-letter type is one of `types`.
inline Bool isOneOf(const std::uint8_t* type, std::initializer_list<const char*> types) {
  for (const char* each : types)
    if (std::memcmp(type, each, 4) == 0) return true;
  return false;
}

// True when the bytes start with the signature of a PNG, JNG or MNG file.
Bool isChunkedImage(const void* data, UInt size);

// The sides of the first header of a PNG, JNG or MNG file (an MNG's frame)
// whose chunk holds them; 0 x 0 when the file has none. For a JNG or MNG, the pixels of all its
// images and objects, and of those of them that are JPEGs.
struct ImageSides {
  UInt width = 0;
  UInt height = 0;
  std::uint64_t pixels = 0;
  std::uint64_t jpegPixels = 0;
};

// Most images (embedded images and objects) a JNG or MNG may hold.
constexpr UInt kMaxImageObjects = 256;

// Walks the chunks of a PNG or JNG file up to its IEND, of an MNG file up to
// its MEND (other bytes pass), before any decoder allocates: a file of a few
// bytes could otherwise make libmng allocate gigabytes or write past its
// buffers. Throws
// - "Image too large." when an IHDR, JHDR, MHDR or BASI chunk claims a side
//   above kMaxImageSide,
// - "Image chunk longer than the file." when a chunk claims more bytes than
//   follow it,
// and for a JNG or MNG (libpng checks a PNG's own way)
// - "Image has a side of 0." for such a header,
// - "JNG image's JPEG data cut short." when the JPEG data of an image's
//   JDAT or JDAA (JdAA) chunks do not end with the JPEG end marker, at the
//   image's IEND, the MNG's MEND or the end of the file, and "JNG image's
//   JPEG data go on past their end marker." when bytes follow that marker,
// - "Image holds too many or too large images." past kMaxImageObjects
//   images or, summed, the pixels of one kMaxImageSide square,
// - "Not a picture the game reads: it holds an MNG MAGN chunk." (with the
//   chunk's name; the text lives until the next refusal on the same thread)
//   for a chunk that shows, moves, clips, magnifies, copies, promotes,
//   pastes, saves or changes image objects.
// A file cut inside a chunk header ends the walk; the decoder refuses it.
ImageSides checkImageSides(const void* data, UInt size);

// What a picture's headers promise, read before anything is decoded by the
// reading its decoder makes its picture from: a RAW image's header, or
// checkImageSides for a PNG, JNG or MNG (the first header whole within its
// chunk: a PNG's IHDR, a JNG's JHDR, an MNG's MHDR, its frame; and the
// images it holds). 0 x 0 for bytes every decoder refuses.
ImageSides promisedSides(const void* data, UInt size);

// What a picture is charged before it decodes and while its texture lives:
// its pixels, or the images it decodes when they hold more (an MNG's images
// in a smaller frame), 4 bytes each.
std::uint64_t chargedBytes(const ImageSides& sides);

Bool isPngImage(const void* data, UInt size);
// Decodes a PNG into rows of B, G, R, A bytes, the stored values unchanged
// (transparent pixels keep their colour, no gamma is applied), through
// cPlainPng when it takes the file (and refuses it when broken), libpng
// otherwise. Throws
// "PNG refused: <libpng's reason>." when the file is broken, or when its
// image data inflate to more than its sides need (the text lives until the
// next refusal on the same thread).
void decodePngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels);

}  // namespace Engine
