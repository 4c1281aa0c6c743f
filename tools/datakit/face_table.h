#pragma once
// The faces table (data/fonts/fonts.xml): each bitmap-font face the game's
// layouts name, how the font tool makes it and what a layout writes for it.
#include <string>
#include <vector>

namespace DataKit {

struct Face {
  std::string name;       // "label"
  std::string source;     // TrueType file
  int pixel_height = 16;
  int outline = 0;        // dark outline baked around each glyph, pixels
  int texture_width = 256;
  double spacewidth = 10.0;
  std::string extra;      // characters beyond Latin-1 the texts use (UTF-8)

  std::string fontFile() const { return "fonts/" + name + ".fnt"; }
  std::string textureFile() const { return "fonts/" + name + ".png"; }
};

// <fonts><face name=".." source=".." size="14" outline="0" width="256" spacewidth="4"/>...</fonts>
// Throws cXmlError naming the file and line of a bad entry.
std::vector<Face> readFaceTable(const std::string& text, const std::string& source);
const Face* findFace(const std::vector<Face>& faces, const std::string& name);

}  // namespace DataKit
