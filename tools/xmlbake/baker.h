#pragma once
// Bakes one hand-written layout: expands the sprite=, face=, button= and
// checkbox= macros into the attributes and children the game reads, and
// refuses what the game would silently misread. Everything else is kept as
// written, in document order.
#include <stdexcept>
#include <string>
#include <vector>

#include "face_table.h"
#include "sprite_list.h"
#include "styles.h"

namespace DataKit {
class cXmlElement;
}

namespace XmlBake {

class cBakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class cBaker {
 public:
  cBaker(const DataKit::cSpriteList& sprites, const std::vector<DataKit::Face>& faces, const cStyles& styles)
      : m_sprites(sprites), m_faces(faces), m_styles(styles) {}
  // Throws cBakeError or DataKit::cXmlError, "<source>:<line>: <reason>".
  std::string bake(const std::string& text, const std::string& source) const;

 private:
  void bakeElement(DataKit::cXmlElement& element, const std::string& source) const;
  void expandSprite(DataKit::cXmlElement& element, const std::string& where) const;
  void expandFace(DataKit::cXmlElement& element, const std::string& where) const;
  void expandButton(DataKit::cXmlElement& element, const std::string& where) const;
  void checkSiblingTags(const DataKit::cXmlElement& element, const std::string& where) const;

  const DataKit::cSpriteList& m_sprites;
  const std::vector<DataKit::Face>& m_faces;
  const cStyles& m_styles;
};

}  // namespace XmlBake
