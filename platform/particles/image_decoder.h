#pragma once
// Pictures embedded in effect files: TGA read here, PNG, JNG and MNG through
// the program's decoder; the result is always R, G, B, A bytes.
#include <cstdint>
#include <vector>

#include "platform/particles/pyro.h"

namespace PyroParticles {

// Largest picture side either way.
constexpr std::uint32_t kMaxPictureSide = 8192;

// What a picture's headers promise, read before anything is decoded, by the
// one reading that both the budgets and the check of what the decoder gives
// take: a TGA header's sides; or a PNG's, JNG's or MNG's first header (IHDR,
// JHDR, MHDR: an MNG's frame) whose chunk holds its sides, wherever it lies.
// `pixels` are those decoding it holds: its sides', or, when they hold more,
// those of all the images a JNG or MNG holds. 0 x 0 when the bytes start with
// none of these, or a chunk claims more bytes than follow it.
struct PictureSides {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t pixels = 0;
};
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
