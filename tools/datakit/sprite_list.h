#pragma once
// The list of every sprite the art tool made: name -> picture, rect,
// hotspot and frame count. The art tool writes it; the layout baker and the
// level tool read it.
#include <map>
#include <string>
#include <vector>

namespace DataKit {

// A band of a frame whose pixels are all transparent, far enough from any
// visible one that a filtered draw samples none: the game draws the frame
// around it. A frame's bands are stacked from the top, each starting where
// the one before ends (x, y, w, h in the frame's pixels).
struct ClearBand {
  int frame = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

struct SpriteInfo {
  std::string texture;
  int x = 0, y = 0, w = 0, h = 0;  // frame 0's cell
  double hotspot_x = 0.0, hotspot_y = 0.0;
  int frames = 1;
  // Every pixel of every frame fully opaque.
  bool opaque = false;
  std::vector<ClearBand> clear = {};
};

// The bands as the layouts carry them: "frame x y w h" for each, in order.
std::string formatClearBands(const std::vector<ClearBand>& bands);

class cSpriteList {
 public:
  void add(const std::string& name, const SpriteInfo& info);
  const SpriteInfo* find(const std::string& name) const;
  const std::map<std::string, SpriteInfo>& all() const { return m_sprites; }
  // <sprites><s name=".." texture=".." rect="x y w h" hotspot="x y" frames="n"
  // [opaque="1"] [clear="bands"]/>...</sprites>
  std::string toXml() const;
  // Throws cXmlError or cFileError naming the file.
  static cSpriteList fromXml(const std::string& text, const std::string& source);

 private:
  std::map<std::string, SpriteInfo> m_sprites;
};

}  // namespace DataKit
