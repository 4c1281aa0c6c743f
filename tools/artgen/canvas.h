#pragma once
// The art tool's drawing library: a Cairo image surface with the shapes,
// fills, strokes, soft shadows and value noise the recipes use. The level
// tool draws its maps with it too. Deterministic: no clock, no threads, and
// noise from a fixed integer hash of (seed, x, y).
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ArtGen {

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;  // straight, 0..1
};
Colour colourFromArgb(std::uint32_t argb);

enum class PaintKind { None, Solid, Vertical, Horizontal, Radial, Noise };

// How a shape is filled. Gradients run over the shape's own extents; noise
// blends the first two colours by value noise of `noise_scale` pixels.
struct Paint {
  PaintKind kind = PaintKind::None;
  std::vector<Colour> stops;
  double noise_scale = 8.0;
  std::uint32_t seed = 1;
};

struct Shadow {
  bool on = false;
  double dx = 0, dy = 0, blur = 0;
  Colour colour;
};

struct Style {
  Paint fill;
  Colour stroke;
  double stroke_width = 0.0;
  bool stroke_under = false;  // the stroke goes below the fill (outlined text)
  Shadow shadow;
  double opacity = 1.0;
  double rotate_degrees = 0.0;  // about the shape's centre
  double scale = 1.0;           // about the shape's centre
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
};

// Builds a path on the context in the current user space.
using PathBuilder = std::function<void(cairo_t*)>;

class cCanvas {
 public:
  cCanvas(int width, int height);
  ~cCanvas();
  cCanvas(const cCanvas&) = delete;
  cCanvas& operator=(const cCanvas&) = delete;

  int width() const { return m_width; }
  int height() const { return m_height; }
  cairo_t* context() const { return m_cr; }

  void draw(const PathBuilder& path, const Style& style);
  // Paints another canvas with its top-left at (x, y) in the current user
  // space, optionally scaled to (w, h) (0 keeps its size).
  void paste(const cCanvas& other, double x, double y, double w = 0, double h = 0, double opacity = 1.0);
  // Multiplies every pixel by the colour (alpha included); grey first takes
  // the luminance, for disabled states.
  void tint(const Colour& colour, bool grey);
  // Pixels as straight RGBA bytes, rows from the top.
  std::vector<std::uint8_t> rgba() const;

 private:
  void fillPath(const Style& style, double x0, double y0, double x1, double y1);
  void dropShadow(const PathBuilder& path, const Style& style);

  int m_width, m_height;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

// Value noise in 0..1 over a lattice of `scale` pixels, two octaves.
double valueNoise(std::uint32_t seed, double x, double y, double scale);

}  // namespace ArtGen
