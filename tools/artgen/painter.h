#pragma once
// Draws recipe elements onto a canvas: the primitives (circle, ellipse,
// rect, rrect, capsule, polygon, ring, star, arc, path, text), groups <g>
// with a transform, <use def=".."> of a named <def>, and <image> of an
// already drawn sprite. Each primitive takes the style attributes fill,
// stroke, width, shadow, opacity, rotate, scale and op.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

namespace DataKit {
class cXmlElement;
struct XmlDocument;
}

namespace ArtGen {

class cFontCache;

class cPainter {
 public:
  explicit cPainter(std::string font_dir);
  ~cPainter();

  void addDef(const std::string& name, const DataKit::cXmlElement& def);
  // Reads every recipe file of a folder (name order) and keeps its top-level
  // <def>s, for tools that draw the recipes' drawings themselves (the level
  // tool's trees and rocks). Throws DataKit::cXmlError or cFileError.
  void loadDefs(const std::string& folder);
  bool hasDef(const std::string& name) const { return m_defs.count(name) > 0; }
  // Draws a def at (x, y), turned by `degrees` and scaled, like <use>.
  void drawDef(cCanvas& canvas, const std::string& name, double x, double y, double degrees = 0.0, double scale = 1.0);
  // A drawn sprite's frames, for <image> and variants.
  void addImage(const std::string& name, std::vector<std::shared_ptr<cCanvas>> frames);
  const std::vector<std::shared_ptr<cCanvas>>* image(const std::string& name) const;

  // Throws DataKit::cXmlError "<source>:<line>: ..." on a bad element.
  void drawChildren(cCanvas& canvas, const DataKit::cXmlElement& parent, const std::string& source);

 private:
  void drawElement(cCanvas& canvas, const DataKit::cXmlElement& e, const std::string& source);

  std::string m_font_dir;
  std::unique_ptr<cFontCache> m_fonts;
  std::map<std::string, const DataKit::cXmlElement*> m_defs;
  std::map<std::string, std::vector<std::shared_ptr<cCanvas>>> m_images;
  std::vector<std::unique_ptr<DataKit::XmlDocument>> m_documents;  // owners of loaded defs
};

// Reads the style attributes of an element (fill, stroke, width, shadow,
// opacity, rotate, scale, op, under).
Style readStyle(const DataKit::cXmlElement& e, const std::string& where);
// "ff102030", "v:c1,c2,..", "h:..", "r:..", "n:c1,c2,scale,seed".
Paint readPaint(const std::string& text, const std::string& where);

}  // namespace ArtGen
