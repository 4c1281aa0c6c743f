// A texture from a PNG file held in memory, through libpng.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/gfx/helpers.h"

namespace Platform::Gfx {

namespace {

// Sides are checked against this before the pixel block is sized, which caps it at 8192 × 8192 × 4
// bytes (256 MiB).
constexpr UInt kMaxSide = 8192;

}  // namespace

// Only A8R8G8B8 is accepted. The PNG is decoded into one BGRA block, and a texture of the image's
// size is made. The rows are then copied in through a whole-surface lock. *out is cleared first
// and is set only on success.
Result createTextureFromFileInMemory(cDevice* device, const void* data, UInt size, UInt format, UInt pool,
                                     ImageInfo* info, cDeviceTexture** out) {
  if (!device || !data || !out || format != Format::A8R8G8B8) return Err::InvalidCall;
  *out = nullptr;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  // This reads only the header, so width and height can be checked before any pixels are decoded.
  if (!png_image_begin_read_from_memory(&image, data, size)) return Err::InvalidCall;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return Err::InvalidCall;
  }
  // BGRA bytes are the A8R8G8B8 layout.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means the rows are packed at width × 4 bytes, which the copy below assumes
  // as row.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return Err::InvalidCall;
  }
  cDeviceTexture* texture = nullptr;
  Result r = device->createTexture(image.width, image.height, 1, 0, format, pool, &texture);
  if (failed(r)) return r;
  LockedRect locked;
  // No rect and no flags lock the whole surface, and because the lock is not read-only, the unlock
  // uploads it.
  r = texture->lockRect(0, &locked, nullptr, 0);
  if (failed(r)) {
    texture->release();
    return r;
  }
  const UInt row = image.width * 4;
  // Each image row is copied separately, so it lands at the lock's pitch even if that differs from
  // the packed row size.
  for (UInt y = 0; y < image.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch,
                pixels.data() + static_cast<std::size_t>(y) * row, row);
  texture->unlockRect(0);
  if (info) {
    info->width = image.width;
    info->height = image.height;
  }
  *out = texture;
  return Err::Ok;
}

}  // namespace Platform::Gfx
