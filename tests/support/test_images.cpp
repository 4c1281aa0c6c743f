#include "test_images.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace TestSupport {

std::string pngOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

std::string solidPng(unsigned width, unsigned height, std::uint32_t argb) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (unsigned i = 0; i < width * height; ++i) {
    rgba.push_back(static_cast<std::uint8_t>(argb >> 16));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 8));
    rgba.push_back(static_cast<std::uint8_t>(argb));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 24));
  }
  return pngOf(width, height, rgba);
}

std::vector<std::uint8_t> rgbaOfPng(const std::string& png, unsigned& width, unsigned& height) {
  width = height = 0;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  width = image.width;
  height = image.height;
  return rgba;
}

std::string be32(std::uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  return out;
}

void appendChunk(std::string& file, const char* type, const std::string& data) {
  const std::string body = std::string(type, 4) + data;
  file += be32(static_cast<std::uint32_t>(data.size())) + body;
  file += be32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace TestSupport
