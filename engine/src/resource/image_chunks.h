#pragma once
// Reading an image file's claimed sizes before any decoder allocates for
// them, and the PNG decoder that keeps the stored values.
#include <cstdint>
#include <memory>

#include "core/types.h"

namespace Engine {

// True when the bytes start with the signature of a PNG, JNG or MNG file.
Bool isChunkedImage(const void* data, UInt size);

// Walks the chunks of a PNG or JNG file up to its IEND, of an MNG file up to
// its MEND (other bytes pass), and throws "Image too large." when an IHDR,
// JHDR, MHDR or BASI chunk claims a side above kMaxImageSide, and "Image
// chunk longer than the file." when a chunk claims more bytes than follow
// it: a file of a few bytes could otherwise make a decoder allocate
// gigabytes. A file cut inside a chunk header ends the walk; the decoder
// refuses it.
void checkImageSides(const void* data, UInt size);

Bool isPngImage(const void* data, UInt size);
// Decodes a PNG into rows of B, G, R, A bytes, the stored values unchanged
// (transparent pixels keep their colour, no gamma is applied), through
// cPlainPng when it takes the file, libpng otherwise. Throws
// "PNG refused: <libpng's reason>." when the file is broken (the text lives
// until the next refusal on the same thread).
void decodePngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels);

}  // namespace Engine
