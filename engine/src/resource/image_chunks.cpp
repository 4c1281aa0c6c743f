#include "image_chunks.h"

#include <cstring>

#include "resource/image.h"

namespace Engine {

namespace {

UInt readBe32(const std::uint8_t* p) {
  return (UInt(p[0]) << 24) | (UInt(p[1]) << 16) | (UInt(p[2]) << 8) | UInt(p[3]);
}

Bool claimsASide(const std::uint8_t* type) {
  for (const char* header : {"IHDR", "JHDR", "MHDR", "BASI"})
    if (std::memcmp(type, header, 4) == 0) return true;
  return false;
}

}  // namespace

Bool isChunkedImage(const void* data, UInt size) {
  static const std::uint8_t kTail[4] = {0x0D, 0x0A, 0x1A, 0x0A};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!bytes || size < 8 || std::memcmp(bytes + 4, kTail, 4) != 0) return false;
  return std::memcmp(bytes, "\x89PNG", 4) == 0 || std::memcmp(bytes, "\x8AMNG", 4) == 0 ||
         std::memcmp(bytes, "\x8BJNG", 4) == 0;
}

void checkImageSides(const void* data, UInt size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!isChunkedImage(data, size)) return;
  // An MNG holds many images, each closed by its own IEND; only MEND ends
  // what libmng reads.
  const char* const last = std::memcmp(bytes, "\x8AMNG", 4) == 0 ? "MEND" : "IEND";
  std::size_t pos = 8;
  while (size - pos >= 12) {
    const std::size_t length = readBe32(bytes + pos);
    if (length > size - pos - 12) throw "Image chunk longer than the file.";
    const std::uint8_t* type = bytes + pos + 4;
    // What follows the last chunk is no decoder's concern.
    if (std::memcmp(type, last, 4) == 0) return;
    if (claimsASide(type) && length >= 8) {
      const UInt width = readBe32(type + 4), height = readBe32(type + 8);
      if (width > kMaxImageSide || height > kMaxImageSide) throw "Image too large.";
    }
    pos += 12 + length;
  }
}

}  // namespace Engine
