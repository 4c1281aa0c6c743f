#include "image_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace PyroParticles {
namespace {

constexpr int kUnableToLoad = -1;

[[noreturn]] void unableToLoad() { throw PyroGraphics::CPyroGraphicsException("Unable to load bitmap", kUnableToLoad); }

// A picture whose own bytes end before what its header says they hold.
[[noreturn]] void cutShort() { throw CPyroException("Error to read pyro image file"); }

std::uint32_t u16At(const std::uint8_t* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }

std::uint32_t u32BigAt(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

constexpr std::uint8_t kSignatureEnd[4] = {0x0D, 0x0A, 0x1A, 0x0A};

bool isChunk(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The headers that give a picture's, or an image's inside a JNG or MNG,
// sides: the decoder takes the first whose chunk holds them as its
// picture's, whatever kind of file it is.
bool givesSides(const std::uint8_t* type) {
  return isChunk(type, "IHDR") || isChunk(type, "JHDR") || isChunk(type, "MHDR") || isChunk(type, "BASI");
}

// Sums of pixels stop at the most 64 bits hold rather than wrap.
std::uint64_t addPixels(std::uint64_t sum, std::uint64_t more) {
  constexpr std::uint64_t kMost = ~std::uint64_t{0};
  return more > kMost - sum ? kMost : sum + more;
}

// The sides and pixels a PNG, JNG or MNG file's chunks promise, each header
// read within its chunk's length, up to the last chunk the decoder reads (a
// PNG's or JNG's IEND, an MNG's MEND). Nothing when a chunk claims more
// bytes than follow it: the decoder refuses such a file.
PictureSides chunkedSides(const std::uint8_t* data, std::size_t size) {
  if (size < 8 || std::memcmp(data + 4, kSignatureEnd, 4) != 0) return {};
  const bool isPng = std::memcmp(data, "\x89PNG", 4) == 0;
  const bool isMng = std::memcmp(data, "\x8AMNG", 4) == 0;
  if (!isPng && !isMng && std::memcmp(data, "\x8BJNG", 4) != 0) return {};
  const char* const last = isMng ? "MEND" : "IEND";
  PictureSides picture;
  std::uint64_t images = 0;
  for (std::size_t pos = 8; size - pos >= 12;) {
    const std::size_t length = u32BigAt(data + pos);
    if (length > size - pos - 12) return {};
    const std::uint8_t* type = data + pos + 4;
    if (isChunk(type, last)) break;
    if (givesSides(type) && length >= 8) {
      const std::uint32_t width = u32BigAt(type + 4), height = u32BigAt(type + 8);
      if (picture.width == 0) {
        picture.width = width;
        picture.height = height;
      }
      // A JNG's or MNG's images are each decoded whole, whatever its frame.
      if (!isPng && !isChunk(type, "MHDR")) images = addPixels(images, std::uint64_t{width} * height);
    }
    pos += 12 + length;
  }
  picture.pixels = std::max(std::uint64_t{picture.width} * picture.height, images);
  return picture;
}

// Reads uncompressed and run-length TGA of true colour (16, 24, 32 bits) and
// grey (8 bits); colour-mapped pictures are refused.
class TgaReader {
 public:
  TgaReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  DecodedImage read() {
    const std::uint8_t* h = m_data;
    const std::uint32_t idLength = h[0], mapType = h[1], type = h[2];
    const std::uint32_t mapLength = u16At(h + 5), mapEntryBits = h[7];
    const std::uint32_t width = u16At(h + 12), height = u16At(h + 14);
    m_depth = h[16];
    const std::uint32_t descriptor = h[17];
    const bool rle = type == 10 || type == 11;
    const std::uint32_t baseType = rle ? type - 8 : type;
    if (baseType != 2 && baseType != 3) unableToLoad();
    if ((baseType == 3) != (m_depth == 8)) unableToLoad();
    if (width > kMaxPictureSide || height > kMaxPictureSide) unableToLoad();
    m_hasAlpha = (descriptor & 0x0F) != 0;
    m_position = 18 + idLength;
    if (mapType != 0) m_position += mapLength * ((mapEntryBits + 7) / 8);
    if (m_position > m_size) cutShort();

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.order = DecodedImage::Order::Rgba;
    image.pixels.resize(std::size_t{width} * height * 4);
    const std::size_t count = std::size_t{width} * height;
    if (rle) {
      readRunLength(image.pixels.data(), count);
    } else {
      for (std::size_t i = 0; i < count; ++i) readPixel(image.pixels.data() + i * 4);
    }
    if ((descriptor & 0x20) == 0) flipRows(image);
    return image;
  }

 private:
  void readRunLength(std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const std::uint8_t header = take(1)[0];
      const std::size_t run = std::min<std::size_t>((header & 0x7F) + 1u, count - done);
      if (header & 0x80) {
        std::uint8_t pixel[4];
        readPixel(pixel);
        for (std::size_t i = 0; i < run; ++i) std::copy(pixel, pixel + 4, out + (done + i) * 4);
      } else {
        for (std::size_t i = 0; i < run; ++i) readPixel(out + (done + i) * 4);
      }
      done += run;
    }
  }

  void readPixel(std::uint8_t* rgba) {
    const std::uint8_t* p = take(m_depth / 8);
    switch (m_depth) {
      case 8:
        rgba[0] = rgba[1] = rgba[2] = p[0];
        rgba[3] = 255;
        break;
      case 16: {
        const std::uint32_t v = u16At(p);
        const auto expand = [](std::uint32_t x) { return static_cast<std::uint8_t>((x << 3) | (x >> 2)); };
        rgba[0] = expand((v >> 10) & 31);
        rgba[1] = expand((v >> 5) & 31);
        rgba[2] = expand(v & 31);
        rgba[3] = !m_hasAlpha || (v & 0x8000) ? 255 : 0;
        break;
      }
      default:
        rgba[0] = p[2];
        rgba[1] = p[1];
        rgba[2] = p[0];
        rgba[3] = m_depth == 32 && m_hasAlpha ? p[3] : 255;
        break;
    }
  }

  const std::uint8_t* take(std::size_t count) {
    if (count > m_size - m_position) cutShort();
    const std::uint8_t* start = m_data + m_position;
    m_position += count;
    return start;
  }

  static void flipRows(DecodedImage& image) {
    const std::size_t row = std::size_t{image.width} * 4;
    for (std::size_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(image.pixels.begin() + top * row, image.pixels.begin() + (top + 1) * row,
                       image.pixels.begin() + bottom * row);
    }
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  std::uint32_t m_depth = 0;
  bool m_hasAlpha = false;
};

}  // namespace

bool isTgaHeader(const std::uint8_t* data, std::size_t size) {
  if (size < 18) return false;
  const std::uint32_t depth = data[16];
  return (depth == 8 || depth == 16 || depth == 24 || depth == 32) && u16At(data + 12) > 0 && u16At(data + 14) > 0;
}

PictureSides pictureSides(const std::uint8_t* data, std::size_t size) {
  if (!isTgaHeader(data, size)) return chunkedSides(data, size);
  PictureSides picture{u16At(data + 12), u16At(data + 14)};
  picture.pixels = std::uint64_t{picture.width} * picture.height;
  return picture;
}

DecodedImage decodePicture(const std::uint8_t* data, std::size_t size, const ImageDecoder& decoder) {
  if (isTgaHeader(data, size)) return TgaReader(data, size).read();
  const PictureSides sides = pictureSides(data, size);
  if (!decoder || sides.width == 0 || sides.height == 0) unableToLoad();
  DecodedImage image;
  try {
    if (!decoder(data, size, image)) unableToLoad();
  } catch (const PyroGraphics::CPyroGraphicsException&) {
    throw;
  } catch (...) {
    // The program's decoder throws its own kinds; to the kit each is a
    // picture it cannot load.
    unableToLoad();
  }
  if (image.width != sides.width || image.height != sides.height || image.width > kMaxPictureSide ||
      image.height > kMaxPictureSide || image.pixels.size() != std::size_t{image.width} * image.height * 4) {
    unableToLoad();
  }
  if (image.order == DecodedImage::Order::Bgra) {
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::swap(image.pixels[i], image.pixels[i + 2]);
    image.order = DecodedImage::Order::Rgba;
  }
  return image;
}

}  // namespace PyroParticles
