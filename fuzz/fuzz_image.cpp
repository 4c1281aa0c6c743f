// An image file from untrusted bytes, as a texture gets it: a RAW image or
// anything the libmng and PNG decoders take. Each is refused with its text or
// gives pixels of a size within the limits, every byte of them written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "resource/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const UInt length = static_cast<UInt>(size);
  try {
    if (Engine::isRawImage(data, length)) {
      const Engine::RawImage raw = Engine::readRawImage(data, length);
      const std::size_t bytes = static_cast<std::size_t>(raw.width) * raw.height * raw.bytesPerPixel;
      if (raw.pixels < data || raw.pixels + bytes > data + size) std::abort();
      return 0;
    }
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data, length, width, height, pixels);
    if (width == 0 || height == 0 || width > Engine::kMaxImageSide || height > Engine::kMaxImageSide) std::abort();
    // Reading the last pixel finds a block smaller than the image says.
    volatile std::uint8_t last = pixels[static_cast<std::size_t>(width) * height * 4 - 1];
    (void)last;
  } catch (const char*) {
  }
  return 0;
}
