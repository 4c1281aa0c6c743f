#pragma once
// Reading an image file's claimed sizes before any decoder allocates for
// them, and the PNG decoder that keeps the stored values.
#include <cstdint>
#include <memory>

#include "core/types.h"

namespace Engine {

// Walks the chunks of a PNG, JNG or MNG file (other bytes pass) and throws
// "Image too large." when an IHDR, JHDR, MHDR or BASI chunk claims a side
// above kMaxImageSide: a file of a few bytes could otherwise make a decoder
// allocate gigabytes. A chunk cut short ends the walk; the decoder refuses
// the file.
void checkImageSides(const void* data, UInt size);

Bool isPngImage(const void* data, UInt size);
// Decodes a PNG into rows of B, G, R, A bytes, the stored values unchanged
// (transparent pixels keep their colour, no gamma is applied). Throws
// "Error mng_read." when the file is broken.
void decodePngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels);

}  // namespace Engine
