/*
 * Turns recipe XML elements into Cairo paths and styles and hands them to cCanvas::draw.
 * drawChildren walks a parent's children in order, and drawElement picks the work by tag. <g> and
 * <use> push a transform, and a group when faded, then recurse. <image> pastes frames registered
 * earlier through addImage. Every other tag has its style read by readStyle and its geometry
 * captured in a PathBuilder lambda. Defs are raw pointers into XML trees that the caller owns
 * (addDef) or that m_documents owns (loadDefs), and every error is a DataKit::cXmlError prefixed
 * "source:line".
 */
#include "painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "numbers.h"
#include "templates.h"
#include "xml.h"

namespace ArtGen {

// FreeType faces for text, opened once per run. Cairo owns each face once
// made: the FreeType face is released when Cairo drops its font face.
class cFontCache {
 public:
  // Cairo font faces are reference counted; dropping the cache's reference lets Cairo run the
  // user-data callback set in get, which calls FT_Done_Face.
  ~cFontCache() {
    for (auto& entry : m_faces) cairo_font_face_destroy(entry.second);
  }
  // Cached by the full path string, so each font file is opened once per painter; the FreeType
  // library starts on the first miss, and both kinds of failure throw with the caller's location.
  cairo_font_face_t* get(const std::string& path, const std::string& where) {
    const auto it = m_faces.find(path);
    if (it != m_faces.end()) return it->second;
    if (!m_library && FT_Init_FreeType(&m_library) != 0) throw DataKit::cXmlError(where + ": FreeType did not start");
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path.c_str(), 0, &face) != 0) throw DataKit::cXmlError(where + ": cannot open the font " + path);
    cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    // One static key serves every face: its address names the user-data slot, and the destroy
    // callback ties the FreeType face's lifetime to the Cairo face.
    static cairo_user_data_key_t key;
    cairo_font_face_set_user_data(cairo_face, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    m_faces[path] = cairo_face;
    return cairo_face;
  }

 private:
  FT_Library m_library = nullptr;  // lives as long as the process: Cairo may keep faces cached
  std::map<std::string, cairo_font_face_t*> m_faces;
};

namespace {

// An absent attribute yields `fallback`, or throws when `required`; a present but non-numeric one
// always throws, so opacity="abc" fails even though opacity is optional.
double number(const DataKit::cXmlElement& e, const char* name, const std::string& where, double fallback = 0.0,
              bool required = false) {
  if (!e.has(name)) {
    if (required) throw DataKit::cXmlError(where + ": <" + e.tag() + "> needs " + name);
    return fallback;
  }
  const auto value = DataKit::parseNumber(e.get(name));
  if (!value) throw DataKit::cXmlError(where + ": <" + e.tag() + "> " + name + " is not a number: " + e.get(name));
  return *value;
}

double need(const DataKit::cXmlElement& e, const char* name, const std::string& where) { return number(e, name, where, 0.0, true); }

// parseColour gives a packed ARGB integer; colourFromArgb turns it into the straight 0..1 channels
// that Colour holds.
Colour colour(const std::string& text, const std::string& where) {
  const auto value = DataKit::parseColour(text);
  if (!value) throw DataKit::cXmlError(where + ": bad colour '" + text + "'");
  return colourFromArgb(*value);
}

// Whitespace separates the points and a comma separates x from y, so "0,0 10,5" gives two points;
// fewer than two throws, which the polygon lambda relies on when it reads pts[0] unchecked.
std::vector<std::pair<double, double>> points(const std::string& text, const std::string& where) {
  std::vector<std::pair<double, double>> out;
  for (const std::string& pair : DataKit::splitWords(text)) {
    const std::vector<std::string> xy = DataKit::splitWords(pair, ',');
    const auto x = xy.size() == 2 ? DataKit::parseNumber(xy[0]) : std::nullopt;
    const auto y = xy.size() == 2 ? DataKit::parseNumber(xy[1]) : std::nullopt;
    if (!x || !y) throw DataKit::cXmlError(where + ": bad point '" + pair + "'");
    out.emplace_back(*x, *y);
  }
  if (out.size() < 2) throw DataKit::cXmlError(where + ": a shape needs at least two points");
  return out;
}

// The radius is clamped to half the shorter side: w=10, h=4, r=5 gives r=2, so the short ends
// become semicircles. The corners are traced clockwise from the top right, and the new sub-path
// stops a line being drawn from any earlier point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// An SVG-like path: M x y, L x y, Q x1 y1 x y, C x1 y1 x2 y2 x y, Z.
void svgPath(cairo_t* cr, const std::string& d, const std::string& where) {
  // Words are split on whitespace and then on commas, so "M 1,2" and "M 1 2" read the same; a
  // command must be its own word, so "M1" is rejected as an unknown command.
  std::vector<std::string> words;
  for (const std::string& w : DataKit::splitWords(d)) {
    const std::vector<std::string> parts = DataKit::splitWords(w, ',');
    words.insert(words.end(), parts.begin(), parts.end());
  }
  std::size_t i = 0;
  auto next = [&]() {
    const auto v = i < words.size() ? DataKit::parseNumber(words[i]) : std::nullopt;
    if (!v) throw DataKit::cXmlError(where + ": bad path '" + d + "'");
    ++i;
    return *v;
  };
  // Each pass takes one command word, then the numbers it needs through next, which throws when
  // the words run out or a word is not a number.
  while (i < words.size()) {
    const std::string op = words[i++];
    if (op == "M") {
      const double x = next(), y = next();
      cairo_move_to(cr, x, y);
    } else if (op == "L") {
      const double x = next(), y = next();
      cairo_line_to(cr, x, y);
    } else if (op == "Q") {
      double x0, y0;
      cairo_get_current_point(cr, &x0, &y0);
      const double x1 = next(), y1 = next(), x = next(), y = next();
      // The quadratic is raised to a cubic with control points two thirds of the way from each end
      // toward its control point: start (0,0) with Q 3 3 6 0 gives controls (2,2) and (4,2).
      cairo_curve_to(cr, x0 + 2.0 / 3 * (x1 - x0), y0 + 2.0 / 3 * (y1 - y0), x + 2.0 / 3 * (x1 - x), y + 2.0 / 3 * (y1 - y), x, y);
    } else if (op == "C") {
      const double x1 = next(), y1 = next(), x2 = next(), y2 = next(), x = next(), y = next();
      cairo_curve_to(cr, x1, y1, x2, y2, x, y);
    } else if (op == "Z") {
      cairo_close_path(cr);
    } else {
      throw DataKit::cXmlError(where + ": unknown path command '" + op + "'");
    }
  }
}

}  // namespace

// Empty text or "none" gives kind None with no stops. When the second character is not ':', the
// whole text is read as one solid colour. "v:ff000000,ffffffff" gives a vertical gradient with two
// stops.
Paint readPaint(const std::string& text, const std::string& where) {
  Paint paint;
  if (text.empty() || text == "none") return paint;
  if (text.size() < 2 || text[1] != ':') {
    paint.kind = PaintKind::Solid;
    paint.stops.push_back(colour(text, where));
    return paint;
  }
  const char kind = text[0];
  const std::vector<std::string> parts = DataKit::splitWords(text.substr(2), ',');
  if (kind == 'n') {
    // Noise needs exactly four parts, and its scale must be positive.
    if (parts.size() != 4) throw DataKit::cXmlError(where + ": noise fill is n:colour,colour,scale,seed");
    paint.kind = PaintKind::Noise;
    paint.stops = {colour(parts[0], where), colour(parts[1], where)};
    const auto scale = DataKit::parseNumber(parts[2]), seed = DataKit::parseNumber(parts[3]);
    if (!scale || !seed || *scale <= 0) throw DataKit::cXmlError(where + ": bad noise scale or seed in " + text);
    paint.noise_scale = *scale;
    paint.seed = static_cast<std::uint32_t>(*seed);
    return paint;
  }
  paint.kind = kind == 'v' ? PaintKind::Vertical : kind == 'h' ? PaintKind::Horizontal : kind == 'r' ? PaintKind::Radial : PaintKind::None;
  // A gradient takes one or more stops; an unknown kind letter or an empty list throws.
  if (paint.kind == PaintKind::None || parts.empty()) throw DataKit::cXmlError(where + ": bad fill '" + text + "'");
  for (const std::string& part : parts) paint.stops.push_back(colour(part, where));
  return paint;
}

// The stroke width defaults to 1 when a stroke colour is given and to 0 otherwise. The shadow is
// four whitespace-separated words with the colour third, e.g. "2 3 80000000 4".
Style readStyle(const DataKit::cXmlElement& e, const std::string& where) {
  Style style;
  style.fill = readPaint(e.get("fill"), where);
  if (e.has("stroke")) style.stroke = colour(e.get("stroke"), where);
  style.stroke_width = number(e, "width", where, e.has("stroke") ? 1.0 : 0.0);
  style.stroke_under = e.get("under") == "1";
  if (e.has("shadow")) {
    const std::vector<std::string> parts = DataKit::splitWords(e.get("shadow"));
    const auto dx = parts.size() == 4 ? DataKit::parseNumber(parts[0]) : std::nullopt;
    const auto dy = parts.size() == 4 ? DataKit::parseNumber(parts[1]) : std::nullopt;
    const auto blur = parts.size() == 4 ? DataKit::parseNumber(parts[3]) : std::nullopt;
    if (!dx || !dy || !blur) throw DataKit::cXmlError(where + ": shadow is 'dx dy colour blur'");
    style.shadow = {true, *dx, *dy, *blur, colour(parts[2], where)};
  }
  style.opacity = number(e, "opacity", where, 1.0);
  style.rotate_degrees = number(e, "rotate", where, 0.0);
  style.scale = number(e, "scale", where, 1.0);
  // "clear" maps to DEST_OUT, which erases the canvas where the shape's source alpha is, whatever
  // the source colour.
  const std::string op = e.get("op", "over");
  if (op == "over") style.op = CAIRO_OPERATOR_OVER;
  else if (op == "atop") style.op = CAIRO_OPERATOR_ATOP;
  else if (op == "clear") style.op = CAIRO_OPERATOR_DEST_OUT;
  else if (op == "add") style.op = CAIRO_OPERATOR_ADD;
  else throw DataKit::cXmlError(where + ": unknown op " + op);
  // A clear op with no fill gets opaque black, so the shape has full alpha to erase with; only
  // that alpha matters to DEST_OUT.
  if (style.op == CAIRO_OPERATOR_DEST_OUT && style.fill.kind == PaintKind::None) {
    style.fill.kind = PaintKind::Solid;
    style.fill.stops = {Colour{0, 0, 0, 1}};
  }
  return style;
}

cPainter::cPainter(std::string font_dir) : m_font_dir(std::move(font_dir)), m_fonts(std::make_unique<cFontCache>()) {}
cPainter::~cPainter() = default;

// Only the pointer is kept, so the element must outlive every later draw that uses it; a repeated
// name replaces the earlier def.
void cPainter::addDef(const std::string& name, const DataKit::cXmlElement& def) { m_defs[name] = &def; }

void cPainter::addImage(const std::string& name, std::vector<std::shared_ptr<cCanvas>> frames) {
  m_images[name] = std::move(frames);
}

// Sorting the file names makes the result independent of directory order: when two files define
// the same name, the later file's def wins. Templates are expanded before the defs are collected.
void cPainter::loadDefs(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    // The documents stay alive here because m_defs points into their trees.
    m_documents.push_back(std::make_unique<DataKit::XmlDocument>(DataKit::readXmlFile(file)));
    DataKit::cXmlElement& root = *m_documents.back()->root;
    expandTemplates(root, file);
    for (const DataKit::cXmlElement* def : root.children("def")) addDef(def->get("name"), *def);
  }
}

// The transform runs translate, rotate, then scale, so the def turns and grows about (x, y); save
// and restore leave the caller's transform unchanged.
void cPainter::drawDef(cCanvas& canvas, const std::string& name, double x, double y, double degrees, double scale) {
  const auto it = m_defs.find(name);
  if (it == m_defs.end()) throw DataKit::cXmlError("unknown def " + name);
  cairo_t* cr = canvas.context();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, degrees * M_PI / 180.0);
  cairo_scale(cr, scale, scale);
  drawChildren(canvas, *it->second, "def " + name);
  cairo_restore(cr);
}

// Null when no frames were added under that name.
const std::vector<std::shared_ptr<cCanvas>>* cPainter::image(const std::string& name) const {
  const auto it = m_images.find(name);
  return it == m_images.end() ? nullptr : &it->second;
}

void cPainter::drawChildren(cCanvas& canvas, const DataKit::cXmlElement& parent, const std::string& source) {
  for (const DataKit::cXmlElement* child : parent.children()) drawElement(canvas, *child, source);
}

void cPainter::drawElement(cCanvas& canvas, const DataKit::cXmlElement& e, const std::string& source) {
  const std::string where = source + ":" + std::to_string(e.line());
  const std::string& tag = e.tag();
  cairo_t* cr = canvas.context();
  // <use> draws the def's children but takes its transform and opacity from the <use> element
  // itself; sx and sy default to scale. Below full opacity the children are drawn into a group
  // that is then painted with alpha, so overlapping children fade as one layer instead of showing
  // through each other.
  if (tag == "g" || tag == "use") {
    const DataKit::cXmlElement* body = &e;
    if (tag == "use") {
      const auto it = m_defs.find(e.get("def"));
      if (it == m_defs.end()) throw DataKit::cXmlError(where + ": unknown def " + e.get("def"));
      body = it->second;
    }
    const double opacity = number(e, "opacity", where, 1.0);
    cairo_save(cr);
    cairo_translate(cr, number(e, "x", where), number(e, "y", where));
    cairo_rotate(cr, number(e, "rotate", where) * M_PI / 180.0);
    const double scale = number(e, "scale", where, 1.0);
    cairo_scale(cr, number(e, "sx", where, scale), number(e, "sy", where, scale));
    if (opacity < 1.0) cairo_push_group(cr);
    drawChildren(canvas, *body, source);
    if (opacity < 1.0) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
    return;
  }
  // The sprite must have been registered before this recipe draws. The frame number is truncated
  // to an integer, and w and h default to 0, which keeps the pasted frame's own size.
  if (tag == "image") {
    const auto* frames = image(e.get("sprite"));
    if (!frames) throw DataKit::cXmlError(where + ": unknown sprite " + e.get("sprite") + " (draw it first)");
    const std::size_t frame = static_cast<std::size_t>(number(e, "frame", where));
    if (frame >= frames->size()) throw DataKit::cXmlError(where + ": frame out of range");
    canvas.paste(*(*frames)[frame], number(e, "x", where), number(e, "y", where), number(e, "w", where),
                 number(e, "h", where), number(e, "opacity", where, 1.0));
    return;
  }
  const Style style = readStyle(e, where);
  PathBuilder path;
  // Each lambda captures its parsed numbers by value, so canvas.draw can rebuild the path in any
  // user space and more than once, as its shadow step takes the same builder.
  if (tag == "circle") {
    const double cx = need(e, "cx", where), cy = need(e, "cy", where), r = need(e, "r", where);
    path = [=](cairo_t* c) { cairo_new_sub_path(c); cairo_arc(c, cx, cy, r, 0, 2 * M_PI); cairo_close_path(c); };
  } else if (tag == "ellipse") {
    const double cx = need(e, "cx", where), cy = need(e, "cy", where), rx = need(e, "rx", where), ry = need(e, "ry", where);
    // The unit circle is scaled inside save and restore. Cairo stores path points in device space,
    // so the ellipse survives the restore, and the stroke later drawn on it is not stretched by rx
    // and ry.
    path = [=](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, cx, cy);
      cairo_scale(c, rx, ry);
      cairo_new_sub_path(c);
      cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
      cairo_close_path(c);
      cairo_restore(c);
    };
  } else if (tag == "rect" || tag == "rrect") {
    const double x = need(e, "x", where), y = need(e, "y", where), w = need(e, "w", where), h = need(e, "h", where);
    const double r = tag == "rrect" ? need(e, "r", where) : 0.0;
    path = [=](cairo_t* c) {
      if (r > 0) roundedRect(c, x, y, w, h, r);
      else cairo_rectangle(c, x, y, w, h);
    };
  } else if (tag == "capsule") {
    const double x1 = need(e, "x1", where), y1 = need(e, "y1", where), x2 = need(e, "x2", where), y2 = need(e, "y2", where);
    const double r = need(e, "r", where);
    // The first arc is the cap around the second end, from a-90° to a+90°. The second arc, around
    // the first end, starts with an implied line from the first. With (0,0) to (10,0) and r=2,
    // a=0: a right half circle at (10,0), then a left half circle at (0,0).
    path = [=](cairo_t* c) {
      const double a = std::atan2(y2 - y1, x2 - x1);
      cairo_new_sub_path(c);
      cairo_arc(c, x2, y2, r, a - M_PI / 2, a + M_PI / 2);
      cairo_arc(c, x1, y1, r, a + M_PI / 2, a + 3 * M_PI / 2);
      cairo_close_path(c);
    };
  } else if (tag == "polygon" || tag == "polyline") {
    const auto pts = points(e.get("points"), where);
    const bool closed = tag == "polygon";
    path = [=](cairo_t* c) {
      cairo_move_to(c, pts[0].first, pts[0].second);
      for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(c, pts[i].first, pts[i].second);
      if (closed) cairo_close_path(c);
    };
  } else if (tag == "ring") {
    const double cx = need(e, "cx", where), cy = need(e, "cy", where), r1 = need(e, "r1", where), r2 = need(e, "r2", where);
    // The outer circle runs forward and the inner one backward, so under Cairo's default winding
    // fill rule their windings cancel inside r2 and leave a hole.
    path = [=](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy, r1, 0, 2 * M_PI);
      cairo_close_path(c);
      cairo_new_sub_path(c);
      cairo_arc_negative(c, cx, cy, r2, 2 * M_PI, 0);
      cairo_close_path(c);
    };
  } else if (tag == "star") {
    const double cx = need(e, "cx", where), cy = need(e, "cy", where), r1 = need(e, "r1", where), r2 = need(e, "r2", where);
    const int n = static_cast<int>(number(e, "n", where, 5));
    const double turn = number(e, "turn", where) * M_PI / 180.0;
    if (n < 2) throw DataKit::cXmlError(where + ": a star needs n >= 2");
    path = [=](cairo_t* c) {
      // There are 2n vertices spaced π/n apart that alternate between r1 and r2, with the first
      // straight up and then turned by `turn`: n=5 gives ten points 36° apart.
      for (int i = 0; i < 2 * n; ++i) {
        const double a = turn - M_PI / 2 + i * M_PI / n, r = i % 2 == 0 ? r1 : r2;
        if (i == 0) cairo_move_to(c, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(c, cx + r * std::cos(a), cy + r * std::sin(a));
      }
      cairo_close_path(c);
    };
  } else if (tag == "arc") {
    const double cx = need(e, "cx", where), cy = need(e, "cy", where), r = need(e, "r", where);
    const double a1 = need(e, "from", where) * M_PI / 180.0, a2 = need(e, "to", where) * M_PI / 180.0;
    const bool pie = e.get("pie") == "1";
    // With pie the path starts at the centre, and closing it makes a wedge; otherwise the open arc
    // starts at its own first point.
    path = [=](cairo_t* c) {
      if (pie) cairo_move_to(c, cx, cy);
      cairo_arc(c, cx, cy, r, a1, a2);
      if (pie) cairo_close_path(c);
    };
  } else if (tag == "path") {
    const std::string d = e.get("d");
    svgPath(canvas.context(), d, where);  // validates now, not at draw time
    // The trial path built for validation is discarded so that it cannot join the next shape drawn
    // on this context.
    cairo_new_path(canvas.context());
    path = [=](cairo_t* c) { svgPath(c, d, where); };
  } else if (tag == "text") {
    // The font file is looked up in the painter's font folder, with a default name when the
    // attribute is absent.
    cairo_font_face_t* face = m_fonts->get(m_font_dir + "/" + e.get("font", "DejaVuSans-Bold.ttf"), where);
    const double x = need(e, "x", where), y = need(e, "y", where), size = need(e, "size", where);
    const double spacing = number(e, "spacing", where);
    const std::string text = e.get("text"), align = e.get("align", "center");
    path = [=](cairo_t* c) {
      cairo_set_font_face(c, face);
      cairo_set_font_size(c, size);
      // The width is the sum of the advances plus spacing between glyphs, without a trailing gap:
      // two glyphs of advance 10 with spacing 2 give 22, so centred at x=50 the pen starts at 39.
      // Each glyph's outline starts on the baseline at y.
      double width = 0;
      for (const char ch : text) {
        cairo_text_extents_t extents;
        const char one[2] = {ch, 0};
        cairo_text_extents(c, one, &extents);
        width += extents.x_advance + spacing;
      }
      width -= spacing;
      double pen = align == "center" ? x - width / 2 : align == "right" ? x - width : x;
      for (const char ch : text) {
        const char one[2] = {ch, 0};
        cairo_text_extents_t extents;
        cairo_text_extents(c, one, &extents);
        cairo_move_to(c, pen, y);
        cairo_text_path(c, one);
        pen += extents.x_advance + spacing;
      }
    };
  } else {
    throw DataKit::cXmlError(where + ": unknown shape <" + tag + ">");
  }
  // canvas.draw applies the fill, stroke, shadow, opacity, rotation, scale and operator read above
  // to the path.
  canvas.draw(path, style);
}

}  // namespace ArtGen
