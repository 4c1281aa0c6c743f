/*
 * Keeps the sprite list as a std::map from name to SpriteInfo and turns it to and from XML. toXml
 * walks the map, so sprites come out sorted by name and the same list always gives the same text.
 * fromXml reads those attributes back, filling defaults for a missing hotspot or frame count and
 * taking a missing opaque as false.
 */
#include "sprite_list.h"

#include "numbers.h"
#include "xml.h"

namespace DataKit {

// Bands are written flat, five numbers each; two bands might give "0 0 0 16 4 0 0 4 16 8".
std::string formatClearBands(const std::vector<ClearBand>& bands) {
  std::string out;
  for (const ClearBand& b : bands) {
    if (!out.empty()) out += " ";
    out += std::to_string(b.frame) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " " +
           std::to_string(b.w) + " " + std::to_string(b.h);
  }
  return out;
}

// Adding a name again replaces the earlier entry.
void cSpriteList::add(const std::string& name, const SpriteInfo& info) { m_sprites[name] = info; }

const SpriteInfo* cSpriteList::find(const std::string& name) const {
  const auto it = m_sprites.find(name);
  // The pointer stays valid while the entry stays in the map, since std::map does not move its
  // nodes on insert.
  return it == m_sprites.end() ? nullptr : &it->second;
}

std::string cSpriteList::toXml() const {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sprites>\n";
  for (const auto& [name, s] : m_sprites) {
    // Rect and frames are integers; the hotspot goes through formatNumber, so 0.5 is written
    // "0.5".
    out += "  <s name=\"" + escapeXml(name) + "\" texture=\"" + escapeXml(s.texture) + "\" rect=\"" +
           std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.w) + " " + std::to_string(s.h) +
           "\" hotspot=\"" + formatNumber(s.hotspot_x) + " " + formatNumber(s.hotspot_y) + "\" frames=\"" +
           std::to_string(s.frames) + "\"";
    // Opaque and the bands are written only when set.
    if (s.opaque) out += " opaque=\"1\"";
    if (!s.clear.empty()) out += " clear=\"" + formatClearBands(s.clear) + "\"";
    out += "/>\n";
  }
  return out + "</sprites>\n";
}

cSpriteList cSpriteList::fromXml(const std::string& text, const std::string& source) {
  const XmlDocument document = parseXml(text, source);
  cSpriteList list;
  for (const cXmlElement* s : document.root->children("s")) {
    const std::string where = source + ":" + std::to_string(s->line());
    SpriteInfo info;
    info.texture = s->get("texture");
    const auto rect = parseNumbers(s->get("rect"));
    const auto hotspot = parseNumbers(s->get("hotspot", "0 0"));
    const auto frames = parseNumber(s->get("frames", "1"));
    if (!rect || rect->size() != 4 || !hotspot || hotspot->size() != 2 || !frames || *frames < 1)
      throw cXmlError(where + ": sprite " + s->get("name") + " has a bad rect, hotspot or frame count");
    // Values are truncated to int, so a frames value of 2.5 gives 2.
    info.x = static_cast<int>((*rect)[0]);
    info.y = static_cast<int>((*rect)[1]);
    info.w = static_cast<int>((*rect)[2]);
    info.h = static_cast<int>((*rect)[3]);
    info.hotspot_x = (*hotspot)[0];
    info.hotspot_y = (*hotspot)[1];
    info.frames = static_cast<int>(*frames);
    info.opaque = s->get("opaque") == "1";
    const auto clear = parseNumbers(s->get("clear"));
    // The numbers must come in fives, and each five becomes one band, in order.
    if (!clear || clear->size() % 5 != 0)
      throw cXmlError(where + ": sprite " + s->get("name") + " has a bad clear list (frame x y w h for each band)");
    for (std::size_t i = 0; i < clear->size(); i += 5)
      info.clear.push_back({static_cast<int>((*clear)[i]), static_cast<int>((*clear)[i + 1]),
                            static_cast<int>((*clear)[i + 2]), static_cast<int>((*clear)[i + 3]),
                            static_cast<int>((*clear)[i + 4])});
    // A name repeated in the file keeps its last entry, through add.
    list.add(s->get("name"), info);
  }
  return list;
}

}  // namespace DataKit
