#pragma once
// Reading an image file's claimed sizes before any decoder allocates for
// them, and the PNG decoder that keeps the stored values.
#include <cstdint>
#include <memory>

#include "core/types.h"

namespace Engine {

// True when the bytes start with the signature of a PNG, JNG or MNG file.
Bool isChunkedImage(const void* data, UInt size);

// The sides of the first header of a PNG, JNG or MNG file (an MNG's frame);
// 0 x 0 when the file has none.
struct ImageSides {
  UInt width = 0;
  UInt height = 0;
};

// Most images (embedded images and objects) a JNG or MNG may hold.
constexpr UInt kMaxImageObjects = 256;

// Walks the chunks of a PNG or JNG file up to its IEND, of an MNG file up to
// its MEND (other bytes pass), before any decoder allocates: a file of a few
// bytes could otherwise make libmng allocate gigabytes, write past its
// buffers or loop for hours. Throws
// - "Image too large." when an IHDR, JHDR, MHDR or BASI chunk claims a side
//   above kMaxImageSide,
// - "Image chunk longer than the file." when a chunk claims more bytes than
//   follow it,
// and for a JNG or MNG (libpng checks a PNG's own way)
// - "Image has a side of 0." for such a header,
// - "JNG image's JPEG data cut short." when the JPEG data of an image's
//   JDAT or JDAA chunks do not end with the JPEG end marker,
// - "Image holds too many or too large images." past kMaxImageObjects
//   images or, summed, the pixels of one kMaxImageSide square,
// - "Not a picture the game reads: it holds an MNG LOOP chunk." (with the
//   chunk's name; the text lives until the next refusal on the same thread)
//   for a chunk that loops, shows, moves, clips, magnifies, copies, promotes,
//   pastes or changes image objects.
// A file cut inside a chunk header ends the walk; the decoder refuses it.
ImageSides checkImageSides(const void* data, UInt size);

Bool isPngImage(const void* data, UInt size);
// Decodes a PNG into rows of B, G, R, A bytes, the stored values unchanged
// (transparent pixels keep their colour, no gamma is applied), through
// cPlainPng when it takes the file, libpng otherwise. Throws
// "PNG refused: <libpng's reason>." when the file is broken (the text lives
// until the next refusal on the same thread).
void decodePngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels);

}  // namespace Engine
