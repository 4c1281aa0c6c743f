#pragma once
// Image files held in memory: the engine's RAW image and everything libmng
// reads (PNG, JNG, MNG; an animated MNG gives its first frame).
//
// RAW: "RAW", a format byte (1 R5G6B5, 2 A4R4G4B4, 3 A1R5G5B5, anything else
// A8R8G8B8), UInt16 width and height (little-endian), then the rows top down
// in the format's own little-endian layout.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/types.h"

namespace Engine {

class cFileReader;

// Largest width and height any decoder accepts (the data set needs 2048).
constexpr UInt kMaxImageSide = 4096;

struct RawImage {
  UInt format = 0;  // a Platform::Gfx::Format value
  UInt width = 0;
  UInt height = 0;
  UInt bytesPerPixel = 0;
  const std::uint8_t* pixels = nullptr;  // inside the file's bytes
};

// True when the bytes start with "RAW".
Bool isRawImage(const void* data, UInt size);
// Reads the RAW header; throws a narrow text when the pixels the header
// promises are not all there or a side is 0.
RawImage readRawImage(const void* data, UInt size);

// How many bytes a picture file can need (files/file_bytes.h's
// ContentBytes), from its headers: a RAW image's pixels, the image data of
// a PNG's or JNG's header or of the images of an MNG (as many and as large
// as the decoders take), coded as loosely as a sound encoder codes them;
// the first bytes of any other file, which no decoder reads further.
std::uint64_t pictureContentBytes(cFileReader& reader);
// Why a picture file that is larger than that is not read.
constexpr const char* kPictureFileTooLarge = "Image file larger than its picture can need.";

// The plain PNGs the data tools write (8-bit RGB or RGBA, not interlaced,
// no transparent colour) are read without libpng:
// the pixel data is inflated whole into a buffer the thread keeps from one
// picture to the next, and unfiltered straight into the caller's rows, with
// libpng's bytes. decodeMngImage and the textures take this path first.
class cPlainPng {
 public:
  cPlainPng() = default;
  // Gives back a thread buffer of a picture beyond 2048 x 2048: kept, it
  // would stay beside the texture made from it until the next picture.
  ~cPlainPng();
  cPlainPng(const cPlainPng&) = delete;
  cPlainPng& operator=(const cPlainPng&) = delete;
  // The bytes this thread keeps for its next picture.
  static std::size_t keptBytes();
  // False, keeping nothing, for any other kind of file, which libpng then
  // reads or refuses. A file of this kind found broken (a check sum, its
  // image data, a row's filter, the file cut short) throws
  // "PNG refused: <libpng's reason>." (the text lives until the next
  // refusal on the same thread): libpng would refuse it too, after decoding
  // it again.
  Bool read(const void* data, UInt size);
  UInt getWidth() const { return m_width; }
  UInt getHeight() const { return m_height; }
  // Writes the picture as rows of B, G, R, A bytes `pitch` apart. The pixel
  // data lives in the thread's buffer: the next read on this thread
  // replaces it.
  void writeBgra(std::uint8_t* rows, std::size_t pitch) const { writeBgraRows(0, m_height, rows, pitch, nullptr); }
  // The same for the `count` rows from `first` on; `above` is row first - 1
  // as written (null for the first row).
  void writeBgraRows(UInt first, UInt count, std::uint8_t* rows, std::size_t pitch, const std::uint8_t* above) const;

 private:
  UInt m_width = 0;
  UInt m_height = 0;
  UInt m_channels = 0;
  const std::uint8_t* m_filtered = nullptr;
};

// Decodes into rows of B, G, R, A bytes (A8R8G8B8 read as little-endian
// values), alpha not premultiplied: a PNG through libpng with its stored
// values (transparent pixels keep their colour), JNG and MNG through libmng.
// Sides above kMaxImageSide are refused from the file's headers before
// anything is allocated. Throws the narrow texts "Can't initialize
// LIBMNG.", "Error mng_setcb_....", "Error mng_read." or "Image too large."
// on failure. Not re-entrant.
void decodeMngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels);

}  // namespace Engine
