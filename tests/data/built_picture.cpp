/*
 * Decodes staged PNGs into 8-bit RGBA and finds XML elements by tag, searching the element itself
 * and then its children depth-first. cBuiltArt reads the generated sprite list once when it is
 * built, and fills a picture cache by texture name on demand.
 */
#include "built_picture.h"

#include "files.h"
#include "test_images.h"

namespace TestArt {

Rgba decodePng(const std::string& path) {
  Rgba out;
  unsigned width = 0, height = 0;
  out.pixels = TestSupport::rgbaOfPng(DataKit::readFile(path), width, height);
  out.w = static_cast<int>(width);
  out.h = static_cast<int>(height);
  return out;
}

const DataKit::cXmlElement* findTag(const DataKit::cXmlElement& from, const std::string& tag) {
  if (from.tag() == tag) return &from;
  for (const DataKit::cXmlElement* child : from.children())
    if (const DataKit::cXmlElement* found = findTag(*child, tag)) return found;
  return nullptr;
}

cBuiltArt::cBuiltArt() {
  const std::string path = std::string(GEN_DIR) + "/sprites.xml";
  m_sprites = DataKit::cSpriteList::fromXml(DataKit::readFile(path), path);
}

const Rgba& cBuiltArt::picture(const std::string& texture) {
  auto it = m_pictures.find(texture);
  // Whatever decodePng returns is stored, even an empty result, so each texture is read at most
  // once; std::map keeps the returned reference valid when later pictures are inserted.
  if (it == m_pictures.end()) it = m_pictures.emplace(texture, decodePng(std::string(STAGE_DIR) + "/" + texture)).first;
  return it->second;
}

}  // namespace TestArt
