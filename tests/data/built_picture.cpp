#include "built_picture.h"

#include <png.h>

#include <cstring>

#include "files.h"

namespace TestArt {

Rgba decodePng(const std::string& path) {
  const std::string bytes = DataKit::readFile(path);
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  Rgba out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  out.w = static_cast<int>(image.width);
  out.h = static_cast<int>(image.height);
  return out;
}

cBuiltArt::cBuiltArt() {
  const std::string path = std::string(GEN_DIR) + "/sprites.xml";
  m_sprites = DataKit::cSpriteList::fromXml(DataKit::readFile(path), path);
}

const Rgba& cBuiltArt::picture(const std::string& texture) {
  auto it = m_pictures.find(texture);
  if (it == m_pictures.end()) it = m_pictures.emplace(texture, decodePng(std::string(STAGE_DIR) + "/" + texture)).first;
  return it->second;
}

}  // namespace TestArt
