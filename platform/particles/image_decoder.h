#pragma once
// Pictures embedded in effect files: TGA read here, PNG, JNG and MNG through
// the program's decoder; the result is always R, G, B, A bytes.
#include <cstdint>
#include <vector>

#include "platform/particles/pyro.h"

namespace PyroParticles {

// Largest picture side either way.
constexpr std::uint32_t kMaxPictureSide = 8192;

struct PictureSides {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The sides a picture's header gives, read before anything is decoded: a
// TGA header's, or the first chunk's of a PNG (IHDR), JNG (JHDR) or MNG
// (MHDR, its frame). 0 x 0 when the bytes start with none of them.
PictureSides pictureSides(const std::uint8_t* data, std::size_t size);

// True when the first 18 bytes form a TGA header: pixel depth 8, 16, 24 or 32
// and both sides above 0.
bool isTgaHeader(const std::uint8_t* data, std::size_t size);

// Throws CPyroGraphicsException "Unable to load bitmap" when neither reader
// makes a whole picture of the bytes, of the sides its header gives, before
// decoding anything when the header gives none; CPyroException "Error to
// read pyro image file" when a TGA's bytes end before its header's fields,
// colour map or pixels do (the program's decoder does not tell why it
// refuses a picture, so a cut PNG, JNG or MNG is "Unable to load bitmap").
DecodedImage decodePicture(const std::uint8_t* data, std::size_t size, const ImageDecoder& decoder);

}  // namespace PyroParticles
