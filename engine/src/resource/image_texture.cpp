// The graphics device's image decoder: RAW or image bytes into a managed
// texture of the image's size.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/cgraphics.h"
#include "resource/image.h"

namespace Engine {

using namespace Platform::Gfx;

namespace {

// Rows locked and written at a time: a picture's texture is filled a band
// at a time, with no block of the whole picture (a fresh page costs more
// here than writing it).
constexpr std::size_t kBandBytes = 256 * 1024;

// Creates the texture and hands `fill` its rows a band at a time (the first
// row's index, the count, the rows and their pitch); `fill` writes every
// texel of the band. Answers the last unlock's result.
Result fillTexture(cDevice& device, UInt width, UInt height, UInt format, cDeviceTexture** out,
                   const std::function<void(UInt first, UInt count, std::uint8_t* rows, std::size_t pitch)>& fill) {
  *out = nullptr;
  Result r = device.createTexture(width, height, 1, 0, format, Pool::Managed, out);
  if (failed(r)) {
    reportDirectXError(r, "m_device->CreateTexture(...)");
    return r;
  }
  const UInt band = static_cast<UInt>(std::max<std::size_t>(1, kBandBytes / (std::size_t{width} * 4)));
  for (UInt first = 0; first < height; first += band) {
    const UInt count = std::min(band, height - first);
    const PixelRect rows{0, static_cast<Int>(first), static_cast<Int>(width), static_cast<Int>(first + count)};
    LockedRect locked;
    r = (*out)->lockRect(0, &locked, &rows, Lock::Discard);
    if (failed(r)) {
      reportDirectXError(r, "texture->LockRect(...)");
      (*out)->release();
      *out = nullptr;
      return r;
    }
    fill(first, count, static_cast<std::uint8_t*>(locked.bits), static_cast<std::size_t>(locked.pitch));
    r = (*out)->unlockRect(0);
  }
  return r;
}

// The same from a block of rows without gaps.
Result copyToTexture(cDevice& device, UInt width, UInt height, UInt format, UInt bpp, const std::uint8_t* pixels,
                     cDeviceTexture** out) {
  const std::size_t row = static_cast<std::size_t>(width) * bpp;
  return fillTexture(device, width, height, format, out,
                     [&](UInt first, UInt count, std::uint8_t* rows, std::size_t pitch) {
                       for (UInt y = 0; y < count; ++y) std::memcpy(rows + y * pitch, pixels + (first + y) * row, row);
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
    // A band's first row is unfiltered from the row above it, kept from the
    // band before.
    std::vector<std::uint8_t> above(static_cast<std::size_t>(plain.getWidth()) * 4);
    return fillTexture(*m_device, plain.getWidth(), plain.getHeight(), Format::A8R8G8B8, out,
                       [&](UInt first, UInt count, std::uint8_t* rows, std::size_t pitch) {
                         plain.writeBgraRows(first, count, rows, pitch, first > 0 ? above.data() : nullptr);
                         std::memcpy(above.data(), rows + (count - 1) * pitch, above.size());
                       });
  }
  UInt width = 0, height = 0;
  std::unique_ptr<std::uint8_t[]> decoded;
  decodeMngImage(data, size, width, height, decoded);
  image_size[0] = width;
  image_size[1] = height;
  return copyToTexture(*m_device, width, height, Format::A8R8G8B8, 4, decoded.get(), out);
}

}  // namespace Engine
