// The engine's RAW image header.
#include <cstring>

#include "platform/gfx/types.h"
#include "resource/image.h"

namespace Engine {

Bool isRawImage(const void* data, UInt size) {
  return data && size >= 3 && std::memcmp(data, "RAW", 3) == 0;
}

RawImage readRawImage(const void* data, UInt size) {
  using namespace Platform::Gfx;
  // The header takes 8 bytes: "RAW", a format byte, then width and height as little-endian 16-bit
  // values.
  if (!isRawImage(data, size) || size < 8) throw "Invalid RAW image: the header is cut short.";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  RawImage image;
  // Format bytes 1 to 3 give the 16-bit layouts; any other value gives A8R8G8B8.
  switch (bytes[3]) {
    case 1: image.format = Format::R5G6B5; break;
    case 2: image.format = Format::A4R4G4B4; break;
    case 3: image.format = Format::A1R5G5B5; break;
    default: image.format = Format::A8R8G8B8; break;
  }
  image.bytesPerPixel = image.format == Format::A8R8G8B8 ? 4 : 2;
  image.width = bytes[4] | (bytes[5] << 8);
  image.height = bytes[6] | (bytes[7] << 8);
  if (image.width == 0 || image.height == 0) throw "Invalid RAW image: a side is 0.";
  // Computed in 64 bits, so 65535 x 65535 x 4 cannot overflow before the compare.
  const std::uint64_t needed = static_cast<std::uint64_t>(image.width) * image.height * image.bytesPerPixel;
  if (needed > size - 8u) throw "Invalid RAW image: the pixels are cut short.";
  // The pixels point into `data`, so the image stays usable only while the caller's buffer lives.
  image.pixels = bytes + 8;
  return image;
}

}  // namespace Engine
