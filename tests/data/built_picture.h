#pragma once
// The built art read back for the tests that look at it as the player will
// see it: a staged PNG as 8-bit RGBA, and the sprite list with the staged
// pictures, each decoded once.
#include <map>
#include <string>
#include <vector>

#include "sprite_list.h"
#include "xml.h"

namespace TestArt {

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels;  // rows from the top, 4 bytes a pixel
  const unsigned char* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// Empty (w == 0) when the file does not decode.
Rgba decodePng(const std::string& path);

// The first element with the tag, the element itself or below it; null
// when none.
const DataKit::cXmlElement* findTag(const DataKit::cXmlElement& from, const std::string& tag);

class cBuiltArt {
 public:
  cBuiltArt();  // reads the build's sprite list

  const DataKit::cSpriteList& sprites() const { return m_sprites; }
  // A staged picture by its texture name ("gfx/ui.png").
  const Rgba& picture(const std::string& texture);

 private:
  DataKit::cSpriteList m_sprites;
  std::map<std::string, Rgba> m_pictures;
};

}  // namespace TestArt
