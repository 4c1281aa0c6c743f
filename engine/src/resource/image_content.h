#pragma once
// How many bytes a picture's image data can take in its file, from its
// headers alone.
#include <cstdint>

#include "core/types.h"

namespace Engine {

// The bytes a PNG's rows take inflated: every row of every interlace pass
// with its filter byte, at `bitsPerPixel`.
std::uint64_t pngFilteredBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel, Bool interlaced);

// The most bytes `size` bytes take deflated by any sound encoder, with
// zlib's wrapper (zlib's bound for any setting: fixed codes of 9 bits a
// byte and the stored blocks' headers).
std::uint64_t deflatedBound(std::uint64_t size);

}  // namespace Engine
