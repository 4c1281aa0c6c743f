// The graphics device's image decoder: RAW or image bytes into a managed
// texture of the image's size.
#include <cstring>
#include <functional>

#include "graphics/cgraphics.h"
#include "resource/image.h"

namespace Engine {

using namespace Platform::Gfx;

namespace {

// Creates the texture and hands its locked rows to `fill`; answers the
// unlock's result.
Result fillTexture(cDevice& device, UInt width, UInt height, UInt format, cDeviceTexture** out,
                   const std::function<void(std::uint8_t* rows, std::size_t pitch)>& fill) {
  *out = nullptr;
  Result r = device.createTexture(width, height, 1, 0, format, Pool::Managed, out);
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
  fill(static_cast<std::uint8_t*>(locked.bits), static_cast<std::size_t>(locked.pitch));
  return (*out)->unlockRect(0);
}

// The same from a block of rows without gaps.
Result copyToTexture(cDevice& device, UInt width, UInt height, UInt format, UInt bpp, const std::uint8_t* pixels,
                     cDeviceTexture** out) {
  const std::size_t row = static_cast<std::size_t>(width) * bpp;
  return fillTexture(device, width, height, format, out, [&](std::uint8_t* rows, std::size_t pitch) {
    for (UInt y = 0; y < height; ++y) std::memcpy(rows + y * pitch, pixels + y * row, row);
  });
}

}  // namespace

Result cGraphics::decodeImageToTexture(const void* data, UInt size, cDeviceTexture** out, UInt image_size[2]) {
  if (isRawImage(data, size)) {
    const RawImage raw = readRawImage(data, size);
    image_size[0] = raw.width;
    image_size[1] = raw.height;
    return copyToTexture(*m_device, raw.width, raw.height, raw.format, raw.bytesPerPixel, raw.pixels, out);
  }
  // Most pictures: unfiltered straight into the texture, with no block of
  // pixels between.
  cPlainPng plain;
  if (plain.read(data, size)) {
    image_size[0] = plain.getWidth();
    image_size[1] = plain.getHeight();
    return fillTexture(*m_device, plain.getWidth(), plain.getHeight(), Format::A8R8G8B8, out,
                       [&plain](std::uint8_t* rows, std::size_t pitch) { plain.writeBgra(rows, pitch); });
  }
  UInt width = 0, height = 0;
  std::unique_ptr<std::uint8_t[]> decoded;
  decodeMngImage(data, size, width, height, decoded);
  image_size[0] = width;
  image_size[1] = height;
  return copyToTexture(*m_device, width, height, Format::A8R8G8B8, 4, decoded.get(), out);
}

}  // namespace Engine
