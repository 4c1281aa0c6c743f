#pragma once
// Rectangles of the baked layouts: where a picture or a text stands, and how
// the battlefield's fitted camera scales the world on the screens the design
// supports.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "element.h"
#include "textmeasure.h"

namespace DataCheck {

constexpr double kMapWidth = 1024, kMapHeight = 768;
// The widths of the width x 768 screens the design supports.
constexpr double kScreenWidths[] = {1024, 1229, 1366, 1792};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& b) const { return left < b.right && b.left < right && top < b.bottom && b.top < bottom; }
  bool inside(const Box& b) const { return left >= b.left && right <= b.right && top >= b.top && bottom <= b.bottom; }
  bool touchesCircle(double x, double y, double radius) const {
    const double dx = x - std::clamp(x, left, right), dy = y - std::clamp(y, top, bottom);
    return dx * dx + dy * dy < radius * radius;
  }
  Box joined(const Box& b) const {
    return {std::min(left, b.left), std::min(top, b.top), std::max(right, b.right), std::max(bottom, b.bottom)};
  }
  Box scaled(double factor) const { return {left * factor, top * factor, right * factor, bottom * factor}; }
  Box shrunk(double margin) const { return {left + margin, top + margin, right - margin, bottom - margin}; }
};

// The point of a position under an anchor on a width x 768 screen (the
// anchors of gfxSprite: 0 the top left, 1 top right, 2 bottom right, 3
// bottom left, 4 the middle, 5 top centre, 6 right middle, 7 bottom centre,
// 8 left middle).
inline void anchoredPoint(int anchor, double width, double& x, double& y) {
  const double w = width, h = kMapHeight;
  switch (anchor) {
    case 1: x = w - x; break;
    case 2:
      x = w - x;
      y = h - y;
      break;
    case 3: y = h - y; break;
    case 4:
      x += w / 2;
      y += h / 2;
      break;
    case 5: x += w / 2; break;
    case 6:
      x = w - x;
      y += h / 2;
      break;
    case 7:
      x += w / 2;
      y = h - y;
      break;
    case 8: y += h / 2; break;
    default: break;
  }
}

// A baked picture (rect, hotspot) standing at a point.
inline std::optional<Box> pictureAt(const cElement& picture, double x, double y) {
  const auto rect = picture.numbers("rect");
  if (!rect || rect->size() != 4) return std::nullopt;
  const auto hotspot = picture.numbers("hotspot").value_or(std::vector<double>{0, 0});
  const double hx = hotspot.size() == 2 ? hotspot[0] : 0, hy = hotspot.size() == 2 ? hotspot[1] : 0;
  return Box{x - hx, y - hy, x - hx + (*rect)[2], y - hy + (*rect)[3]};
}

// A sample text of a font element drawn at a point: align 1 starts it there,
// 2 ends it there, any other value centres it.
inline Box textAt(const cTextMeasure& measure, const cElement& font, double x, double y, const std::string& sample) {
  const double w = measure.width(sample);
  const int align = static_cast<int>(font.number("align").value_or(0));
  const double left = align == 1 ? x : align == 2 ? x - w : x - w / 2;
  return Box{left, y, left + w, y + measure.lineHeight()};
}

// How far the battlefield's camera may zoom in (game/game.xml), 1 when
// the file does not say.
inline double zoomMax(const cDataSet& data) {
  const cElement* game = data.xml("game/game.xml");
  const cElement* zoom = game ? game->child("zoom") : nullptr;
  return zoom ? zoom->number("zoom_in_factor").value_or(1) : 1;
}

// The part of the map a width x 768 screen shows, and how screen points
// land on it (the fitted, centred camera).
struct View {
  double zoom = 1, offset_x = 0, offset_y = 0;
  View(double width, double zoom_max) {
    zoom = std::min(std::max(width / kMapWidth, 1.0), std::max(zoom_max, 1.0));
    offset_x = std::max((kMapWidth - width / zoom) / 2, 0.0);
    offset_y = std::max((kMapHeight - kMapHeight / zoom) / 2, 0.0);
  }
  Box toWorld(const Box& s) const {
    return {s.left / zoom + offset_x, s.top / zoom + offset_y, s.right / zoom + offset_x, s.bottom / zoom + offset_y};
  }
  Box shown(double width) const { return toWorld({0, 0, width, kMapHeight}); }
};

// The screen's description in findings.
inline std::string on(double width) { return " on a " + describe({width}) + " x 768 screen"; }

}  // namespace DataCheck
