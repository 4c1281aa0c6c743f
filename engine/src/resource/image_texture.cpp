// The graphics device's image decoder: RAW or libmng bytes into a managed
// texture of the image's size.
#include <cstring>

#include "graphics/cgraphics.h"
#include "resource/image.h"

namespace Engine {

using namespace Platform::Gfx;

Result cGraphics::decodeImageToTexture(const void* data, UInt size, cDeviceTexture** out, UInt image_size[2]) {
  UInt format = Format::A8R8G8B8, width = 0, height = 0, bpp = 4;
  const std::uint8_t* pixels = nullptr;
  std::unique_ptr<std::uint8_t[]> decoded;
  if (isRawImage(data, size)) {
    const RawImage raw = readRawImage(data, size);
    format = raw.format;
    width = raw.width;
    height = raw.height;
    bpp = raw.bytesPerPixel;
    pixels = raw.pixels;
  } else {
    decodeMngImage(data, size, width, height, decoded);
    pixels = decoded.get();
  }
  image_size[0] = width;
  image_size[1] = height;
  *out = nullptr;
  Result r = m_device->createTexture(width, height, 1, 0, format, Pool::Managed, out);
  if (failed(r)) {
    reportDirectXError(r, "m_device->CreateTexture(...)");
    return r;
  }
  LockedRect locked;
  r = (*out)->lockRect(0, &locked, nullptr, 0);
  if (failed(r)) {
    reportDirectXError(r, "texture->LockRect(...)");
    (*out)->release();
    *out = nullptr;
    return r;
  }
  const std::size_t row = static_cast<std::size_t>(width) * bpp;
  for (UInt y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch,
                pixels + y * row, row);
  return (*out)->unlockRect(0);
}

}  // namespace Engine
