/*
 * Turns a folder of drawing recipes into staged images, a sprite list and a manifest. runArt feeds
 * each .xml file, in name order, to one cArtBuilder, whose addFile dispatches each top-level
 * element. defs go to the painter, sheets pack many sprites into one PNG, pictures lay one
 * sprite's frames in a strip, and atlases pack shape frames into an atlas file. Sheet entries and
 * pictures pass through makeItem, which registers each sprite by name for later variants and
 * drawing, and addSprite records its place in the sprite list. finish writes the sprite list and
 * manifest once every file has been added.
 */
#include "art_run.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "atlas.h"
#include "clear_bands.h"
#include "files.h"
#include "numbers.h"
#include "painter.h"
#include "png_writer.h"
#include "shelf_packer.h"
#include "sprite_list.h"
#include "templates.h"
#include "xml.h"

namespace ArtGen {

namespace {

// Pixels the shelf packer is given as the gap between packed items on sheets and atlases.
constexpr int kGutter = 2;

using Frames = std::vector<std::shared_ptr<cCanvas>>;

// One drawn sprite with its per-frame size, hotspot and frames; the frames are shared pointers, so
// copies of an Item in m_items and in a sheet's list hold the same canvases.
struct Item {
  std::string name;
  int w = 0, h = 0;
  double hx = 0, hy = 0;
  Frames frames;
};

class cArtBuilder {
 public:
  explicit cArtBuilder(const ArtRun& run) : m_run(run), m_painter(run.font_dir), m_outputs(run.out) {}

  void addFile(const std::string& path) {
    // The document is stored before anything is read from it, so the tree outlives this call;
    // templates are expanded on the tree first, so their output is dispatched like hand-written
    // elements.
    m_documents.push_back(std::make_unique<DataKit::XmlDocument>(DataKit::readXmlFile(path)));
    DataKit::cXmlElement& root = *m_documents.back()->root;
    expandTemplates(root, path);
    for (const DataKit::cXmlElement* e : root.children()) {
      const std::string where = path + ":" + std::to_string(e->line());
      if (e->tag() == "def") m_painter.addDef(e->get("name"), *e);
      else if (e->tag() == "sheet") buildSheet(*e, path);
      else if (e->tag() == "picture") buildPicture(*e, path);
      else if (e->tag() == "atlas") buildAtlas(*e, path);
      else throw DataKit::cXmlError(where + ": unknown recipe <" + e->tag() + ">");
    }
  }

  void finish() {
    // Runs only after all files were added; an exception in any file skips it, so the sprite list
    // and manifest change only when the whole run succeeds.
    DataKit::writeFileAtomic(m_run.sprites, m_sprites.toXml());
    m_outputs.writeManifest(m_run.manifest);
  }

 private:
  // With a fallback of zero or more, a missing attribute returns the fallback; otherwise the value
  // must parse as a whole number in 1..8192, e.g. "64" gives 64 while "0" or "64.5" throw.
  static int whole(const DataKit::cXmlElement& e, const char* name, const std::string& where, int fallback = -1) {
    if (!e.has(name) && fallback >= 0) return fallback;
    const auto value = DataKit::parseNumber(e.get(name));
    if (!value || *value < 1 || *value > 8192 || *value != static_cast<int>(*value))
      throw DataKit::cXmlError(where + ": <" + e.tag() + "> needs a whole " + name + " of 1..8192");
    return static_cast<int>(*value);
  }

  // Draws the element's frames (its <frame> children, or itself as one
  // frame). Cells of a strip keep a transparent 1-pixel border.
  Frames drawFrames(const DataKit::cXmlElement& e, int w, int h, int count, const std::string& source) {
    const std::string where = source + ":" + std::to_string(e.line());
    const std::vector<DataKit::cXmlElement*> frame_elements = e.children("frame");
    Frames frames;
    // With no <frame> children, the element draws itself as a single frame, so a frames count
    // other than 1 is an error.
    if (frame_elements.empty()) {
      if (count != 1) throw DataKit::cXmlError(where + ": " + e.get("name") + " gives frames but no <frame> children");
      frames.push_back(std::make_shared<cCanvas>(w, h));
      m_painter.drawChildren(*frames.back(), e, source);
      return frames;
    }
    // The count is checked only when the element gives frames; without the attribute, every
    // <frame> child becomes a frame.
    if (e.has("frames") && static_cast<int>(frame_elements.size()) != count)
      throw DataKit::cXmlError(where + ": " + e.get("name") + " has " + std::to_string(frame_elements.size()) +
                               " frames, not " + std::to_string(count));
    for (const DataKit::cXmlElement* f : frame_elements) {
      frames.push_back(std::make_shared<cCanvas>(w, h));
      cairo_t* cr = frames.back()->context();
      // For example, each 16 x 12 cell of a strip may only draw within the 14 x 10 box at (1, 1);
      // a lone <frame> child gets the full canvas.
      if (frame_elements.size() > 1) {
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        cairo_clip(cr);
      }
      m_painter.drawChildren(*frames.back(), *f, source);
    }
    return frames;
  }

  void readHotspot(const DataKit::cXmlElement& e, Item& item, const std::string& where) {
    if (!e.has("hotspot")) return;
    const auto hotspot = DataKit::parseNumbers(e.get("hotspot"));
    if (!hotspot || hotspot->size() != 2) throw DataKit::cXmlError(where + ": hotspot is 'x y'");
    item.hx = (*hotspot)[0];
    item.hy = (*hotspot)[1];
  }

  // A variant copies its base's size and hotspot and rebuilds each base frame: pasted at the
  // offset with the opacity, tinted, greyed if grey="1", then drawn over. The defaults "0 0",
  // ffffffff and 1 leave the frame unchanged. The base must be made earlier, in this file or one
  // earlier in name order.
  Item makeItem(const DataKit::cXmlElement& e, const std::string& source) {
    const std::string where = source + ":" + std::to_string(e.line());
    Item item;
    item.name = e.get("name");
    if (e.tag() == "variant") {
      const auto it = m_items.find(e.get("of"));
      if (it == m_items.end()) throw DataKit::cXmlError(where + ": variant of unknown sprite " + e.get("of"));
      const Item& base = it->second;
      item.w = base.w;
      item.h = base.h;
      item.hx = base.hx;
      item.hy = base.hy;
      const auto offset = DataKit::parseNumbers(e.get("offset", "0 0"));
      if (!offset || offset->size() != 2) throw DataKit::cXmlError(where + ": offset is 'dx dy'");
      const auto tint = DataKit::parseColour(e.get("tint", "ffffffff"));
      if (!tint) throw DataKit::cXmlError(where + ": bad tint");
      const auto opacity = DataKit::parseNumber(e.get("opacity", "1"));
      if (!opacity) throw DataKit::cXmlError(where + ": bad opacity");
      for (const auto& frame : base.frames) {
        auto canvas = std::make_shared<cCanvas>(item.w, item.h);
        canvas->paste(*frame, (*offset)[0], (*offset)[1], 0, 0, *opacity);
        canvas->tint(colourFromArgb(*tint), e.get("grey") == "1");
        m_painter.drawChildren(*canvas, e, source);  // extra shapes on top (a badge, a glint)
        item.frames.push_back(canvas);
      }
    } else {
      item.w = whole(e, "w", where);
      item.h = whole(e, "h", where);
      // The hotspot defaults to the centre, e.g. w 240 and h 60 give 120 and 30, unless
      // readHotspot finds one.
      item.hx = item.w / 2.0;
      item.hy = item.h / 2.0;
      item.frames = drawFrames(e, item.w, item.h, whole(e, "frames", where, 1), source);
    }
    readHotspot(e, item, where);
    if (item.name.empty()) throw DataKit::cXmlError(where + ": a sprite needs a name");
    // m_items spans all sheets, pictures and files, so a name reused on another sheet or in
    // another file also fails.
    if (m_items.count(item.name)) throw DataKit::cXmlError(where + ": sprite " + item.name + " is defined twice");
    // Registration happens only after every check has passed, so a failed sprite leaves no entry
    // behind.
    m_painter.addImage(item.name, item.frames);
    m_items[item.name] = item;
    return item;
  }

  // The sprite is opaque only if it has frames and every frame's pixels pass isOpaque. The clear
  // bands of all frames are joined in frame order, each found with its frame index.
  void addSprite(const Item& item, const std::string& texture, int x, int y) {
    DataKit::SpriteInfo info;
    info.texture = texture;
    info.x = x;
    info.y = y;
    info.w = item.w;
    info.h = item.h;
    info.hotspot_x = item.hx;
    info.hotspot_y = item.hy;
    info.frames = static_cast<int>(item.frames.size());
    info.opaque = !item.frames.empty();
    for (std::size_t f = 0; f < item.frames.size(); ++f) {
      const std::vector<std::uint8_t> pixels = item.frames[f]->rgba();
      info.opaque = info.opaque && isOpaque(pixels);
      const auto bands = findClearBands(pixels, item.w, item.h, static_cast<int>(f));
      info.clear.insert(info.clear.end(), bands.begin(), bands.end());
    }
    m_sprites.add(item.name, info);
  }

  void buildSheet(const DataKit::cXmlElement& sheet, const std::string& source) {
    const std::string where = source + ":" + std::to_string(sheet.line());
    const std::string file = sheet.get("file");
    const int width = whole(sheet, "width", where), height = whole(sheet, "height", where);
    // For example, file gfx/ui.png gives prefix "ui.", so every sprite on that sheet must be named
    // ui.something.
    const std::string prefix = std::filesystem::path(file).stem().string() + ".";
    std::vector<Item> items;
    std::vector<PackItem> pack;
    for (const DataKit::cXmlElement* e : sheet.children()) {
      const std::string at = source + ":" + std::to_string(e->line());
      if (e->tag() == "def") {
        m_painter.addDef(e->get("name"), *e);
        continue;
      }
      if (e->tag() != "sprite" && e->tag() != "variant") throw DataKit::cXmlError(at + ": unknown sheet entry <" + e->tag() + ">");
      if (e->get("name").rfind(prefix, 0) != 0) throw DataKit::cXmlError(at + ": sprite names on " + file + " begin with " + prefix);
      items.push_back(makeItem(*e, source));
      const Item& item = items.back();
      // A sprite is packed as one strip of its frames side by side, e.g. 2 frames of 20 x 20 need
      // a 40 x 20 slot.
      pack.push_back({item.name, item.w * static_cast<int>(item.frames.size()), item.h});
    }
    // places is read by index, which relies on packShelves returning one placement per pack entry
    // in the same order.
    const std::vector<Placement> places = packShelves(pack, width, height, kGutter, where + ": " + file);
    cCanvas canvas(width, height);
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t f = 0; f < items[i].frames.size(); ++f)
        canvas.paste(*items[i].frames[f], places[i].x + static_cast<double>(f) * items[i].w, places[i].y);
      addSprite(items[i], file, places[i].x, places[i].y);
    }
    m_outputs.write(file, DataKit::encodePng(canvas.rgba(), width, height));
  }

  void buildPicture(const DataKit::cXmlElement& e, const std::string& source) {
    const std::string file = e.get("file");
    // The file holds only this sprite, its frames in a row from the left, so the sprite's rect
    // starts at 0, 0.
    const Item item = makeItem(e, source);
    const int count = static_cast<int>(item.frames.size());
    cCanvas canvas(item.w * count, item.h);
    for (int f = 0; f < count; ++f) canvas.paste(*item.frames[static_cast<std::size_t>(f)], f * item.w, 0);
    addSprite(item, file, 0, 0);
    m_outputs.write(file, DataKit::encodePng(canvas.rgba(), item.w * count, item.h));
  }

  // Only <shape> children are read, and each frame is packed as its own item, so one shape's
  // frames may land apart. Pack names are the shape name, '#' and 100 plus the frame index, e.g.
  // dot#100, dot#101.
  void buildAtlas(const DataKit::cXmlElement& atlas, const std::string& source) {
    const std::string where = source + ":" + std::to_string(atlas.line());
    const int width = whole(atlas, "width", where), height = whole(atlas, "height", where);
    std::vector<AtlasPicture> pictures;
    std::vector<Frames> drawn;
    std::vector<PackItem> pack;
    for (const DataKit::cXmlElement* e : atlas.children("shape")) {
      const std::string at = source + ":" + std::to_string(e->line());
      const int w = whole(*e, "w", at), h = whole(*e, "h", at);
      // frames defaults to the number of <frame> children, at least 1.
      drawn.push_back(drawFrames(*e, w, h, whole(*e, "frames", at, static_cast<int>(std::max<std::size_t>(1, e->children("frame").size()))), source));
      pictures.push_back({e->get("name"), {}});
      for (std::size_t f = 0; f < drawn.back().size(); ++f)
        pack.push_back({e->get("name") + "#" + std::to_string(100 + f), w, h});
    }
    const std::vector<Placement> places = packShelves(pack, width, height, kGutter, where + ": " + atlas.get("file"));
    cCanvas canvas(width, height);
    // k walks places in the order frames were pushed into pack, shape by shape and frame by frame.
    std::size_t k = 0;
    for (std::size_t p = 0; p < pictures.size(); ++p)
      for (const auto& frame : drawn[p]) {
        canvas.paste(*frame, places[k].x, places[k].y);
        pictures[p].frames.push_back({places[k].x, places[k].y, frame->width(), frame->height()});
        ++k;
      }
    m_outputs.write(atlas.get("file"), encodeAtlas(pictures, width, height, canvas.rgba()));
  }

  const ArtRun& m_run;
  cPainter m_painter;
  DataKit::cOutputs m_outputs;
  DataKit::cSpriteList m_sprites;
  std::map<std::string, Item> m_items;
  std::vector<std::unique_ptr<DataKit::XmlDocument>> m_documents;
};

}  // namespace

// Only regular .xml files directly in the folder are read. Sorting the paths fixes the order, so a
// variant can use sprites from files earlier in name order. Any std::exception during the run
// becomes the error text and a false result.
bool runArt(const ArtRun& run, std::string& error) {
  try {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(run.recipes))
      if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    cArtBuilder builder(run);
    for (const std::string& file : files) builder.addFile(file);
    builder.finish();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace ArtGen
