/*
 * Wraps a cairo image surface as the art tool's canvas. draw builds a shape's path through a
 * callback, measures it, then paints an optional blurred drop shadow, a fill from fillPath and a
 * stroke, with rotation, scale and opacity about the shape's centre. paste copies another canvas
 * in, tint recolours pixels in place, and rgba hands out bytes for files. Free helpers give
 * repeatable value noise from a seed and convert packed ARGB colours. Code that touches pixel
 * words directly flushes the surface first and marks it dirty after writing.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

std::uint32_t hash3(std::uint32_t seed, std::int32_t x, std::int32_t y) {
  // Mixes seed and cell coordinates into 32 bits, so the same inputs always give the same value.
  std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^ static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Scales the low 16 bits of the hash to 0..1.
double lattice(std::uint32_t seed, std::int32_t x, std::int32_t y) { return (hash3(seed, x, y) & 0xFFFFu) / 65535.0; }

// Eases t in 0..1 with zero slope at both ends, e.g. 0.25 gives 0.15625.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Blends the four lattice values at the integer corners around (x, y) with eased weights, so the
// result stays in 0..1 and joins smoothly across cells.
double octave(std::uint32_t seed, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = smooth(x - fx), ty = smooth(y - fy);
  const double a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
  const double c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

void setSource(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Three box blurs approximate a Gaussian of the given radius. Works on the
// alpha plane of a w x h region, with running sums so each pass costs the
// same whatever the radius.
void blurAlpha(std::vector<double>& alpha, int w, int h, double radius) {
  // For example, radius 6 gives lround(3.53) = 4, a 9-pixel window; any radius below 0.85 still
  // gets 1.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
  std::vector<double> line;
  auto blurLine = [&](std::size_t start, std::size_t stride, int count) {
    line.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) line[static_cast<std::size_t>(i)] = alpha[start + static_cast<std::size_t>(i) * stride];
    // Reads past either end repeat the edge sample, so the edges do not fade toward zero.
    auto at = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    double sum = 0.0;
    for (int k = -r; k <= r; ++k) sum += at(k);
    for (int i = 0; i < count; ++i) {
      alpha[start + static_cast<std::size_t>(i) * stride] = sum / (2 * r + 1);
      // Slides the window one step, adding the sample that enters on the right and dropping the
      // one that leaves on the left; line holds the unblurred samples while alpha is overwritten.
      sum += at(i + r + 1) - at(i - r);
    }
  };
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) blurLine(static_cast<std::size_t>(y) * w, 1, w);
    for (int x = 0; x < w; ++x) blurLine(static_cast<std::size_t>(x), static_cast<std::size_t>(w), h);
  }
}

}  // namespace

Colour colourFromArgb(std::uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0};
}

// Two octaves weighted 0.7 and 0.3, the second at twice the frequency with another seed, keep the
// result in 0..1; a scale below 1 counts as 1.
double valueNoise(std::uint32_t seed, double x, double y, double scale) {
  const double s = std::max(1.0, scale);
  return 0.7 * octave(seed, x / s, y / s) + 0.3 * octave(seed + 101u, 2.0 * x / s, 2.0 * y / s);
}

// The canvas owns the surface and its context; the destructor frees the context first, then the
// surface.
cCanvas::cCanvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
  cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

cCanvas::~cCanvas() {
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

// The path is built once only to measure its extents and is then dropped. The extents give the
// centre for rotation and scale and the gradient bounds. The path is rebuilt for each of fill and
// stroke. save and restore keep the transform, operator and source from leaking into later draws.
void cCanvas::draw(const PathBuilder& path, const Style& style) {
  cairo_t* cr = m_cr;
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  if (style.rotate_degrees != 0.0 || style.scale != 1.0) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, style.rotate_degrees * M_PI / 180.0);
    cairo_scale(cr, style.scale, style.scale);
    cairo_translate(cr, -cx, -cy);
  }
  // The shadow goes down first, under fill and stroke, through the same transform.
  if (style.shadow.on) dropShadow(path, style);
  // Below full opacity, fill and stroke go into a group with OVER and are then composited once
  // with the style's operator at that opacity, so where they overlap the opacity is applied only
  // once.
  const bool group = style.opacity < 1.0;
  if (group) cairo_push_group(cr);
  cairo_set_operator(cr, group ? CAIRO_OPERATOR_OVER : style.op);
  auto stroke = [&] {
    if (style.stroke_width <= 0.0 || style.stroke.a <= 0.0) return;
    cairo_new_path(cr);
    path(cr);
    setSource(cr, style.stroke);
    cairo_set_line_width(cr, style.stroke_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  };
  // With stroke_under, the stroke goes first and the fill covers its inner half.
  if (style.stroke_under) stroke();
  if (style.fill.kind != PaintKind::None) {
    cairo_new_path(cr);
    path(cr);
    fillPath(style, x0, y0, x1, y1);
  }
  if (!style.stroke_under) stroke();
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, style.op);
    cairo_paint_with_alpha(cr, style.opacity);
  }
  cairo_restore(cr);
}

// Sets the source by fill kind and fills the current path. Gradient stops are spread evenly, e.g.
// three stops at 0, 0.5 and 1, a single stop at 0. Solid and noise fills read stops.at(0), which
// throws std::out_of_range when there are no stops.
void cCanvas::fillPath(const Style& style, double x0, double y0, double x1, double y1) {
  cairo_t* cr = m_cr;
  const Paint& paint = style.fill;
  const std::vector<Colour>& stops = paint.stops;
  cairo_pattern_t* pattern = nullptr;
  cairo_surface_t* noise = nullptr;
  switch (paint.kind) {
    case PaintKind::None:
      return;
    case PaintKind::Solid:
      setSource(cr, stops.at(0));
      break;
    case PaintKind::Vertical:
    case PaintKind::Horizontal:
    case PaintKind::Radial: {
      if (paint.kind == PaintKind::Vertical) pattern = cairo_pattern_create_linear(0, y0, 0, y1);
      else if (paint.kind == PaintKind::Horizontal) pattern = cairo_pattern_create_linear(x0, 0, x1, 0);
      else {
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // The radial gradient reaches half the larger side of the extents.
        pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(x1 - x0, y1 - y0) / 2);
      }
      for (std::size_t i = 0; i < stops.size(); ++i) {
        const Colour& c = stops[i];
        const double at = stops.size() == 1 ? 0.0 : double(i) / double(stops.size() - 1);
        cairo_pattern_add_color_stop_rgba(pattern, at, c.r, c.g, c.b, c.a);
      }
      cairo_set_source(cr, pattern);
      break;
    }
    case PaintKind::Noise: {
      // The noise surface covers the extents rounded out to whole pixels, e.g. x0 2.5 and x1 10.2
      // give nx 2 and width 9. It is placed at (nx, ny), so noise is sampled at canvas
      // coordinates.
      const int nx = static_cast<int>(std::floor(x0)), ny = static_cast<int>(std::floor(y0));
      const int w = std::max(1, static_cast<int>(std::ceil(x1)) - nx), h = std::max(1, static_cast<int>(std::ceil(y1)) - ny);
      noise = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_surface_flush(noise);
      unsigned char* data = cairo_image_surface_get_data(noise);
      const int stride = cairo_image_surface_get_stride(noise);
      const Colour a = stops.at(0), b = stops.size() > 1 ? stops[1] : stops[0];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double t = valueNoise(paint.seed, nx + x, ny + y, paint.noise_scale);
          // Alpha and each colour blend between the two stops by the same noise value; colour is
          // then scaled by alpha, since ARGB32 words hold it premultiplied.
          const double al = a.a + (b.a - a.a) * t;
          const auto channel = [&](double ca, double cb) {
            return static_cast<std::uint32_t>(std::lround((ca + (cb - ca) * t) * al * 255.0));
          };
          const std::uint32_t pixel = static_cast<std::uint32_t>(std::lround(al * 255.0)) << 24 | channel(a.r, b.r) << 16 |
                                      channel(a.g, b.g) << 8 | channel(a.b, b.b);
          *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = pixel;
        }
      cairo_surface_mark_dirty(noise);
      cairo_set_source_surface(cr, noise, nx, ny);
      break;
    }
  }
  cairo_fill(cr);
  // Pattern and noise surface are released only after cairo_fill has used them.
  if (pattern) cairo_pattern_destroy(pattern);
  if (noise) cairo_surface_destroy(noise);
}

// Draws the shape in black on a canvas-sized mask through the current transform, shifted by dx, dy
// in user space. It blurs and recolours only the region around the shape, then paints the mask
// over the canvas with the identity matrix, as the mask is already in device pixels.
void cCanvas::dropShadow(const PathBuilder& path, const Style& style) {
  const Shadow& shadow = style.shadow;
  cCanvas mask(m_width, m_height);
  cairo_matrix_t matrix;
  cairo_get_matrix(m_cr, &matrix);
  cairo_set_matrix(mask.m_cr, &matrix);
  cairo_translate(mask.m_cr, shadow.dx, shadow.dy);
  cairo_new_path(mask.m_cr);
  path(mask.m_cr);
  cairo_set_source_rgba(mask.m_cr, 0, 0, 0, 1);
  cairo_set_line_width(mask.m_cr, std::max(1.0, style.stroke_width));
  double x0, y0, x1, y1;
  cairo_stroke_extents(mask.m_cr, &x0, &y0, &x1, &y1);
  // The extents are moved to device space so the region matches the mask's pixels.
  cairo_user_to_device(mask.m_cr, &x0, &y0);
  cairo_user_to_device(mask.m_cr, &x1, &y1);
  cairo_fill_preserve(mask.m_cr);
  if (style.stroke_width > 0.0) cairo_stroke_preserve(mask.m_cr);
  cairo_new_path(mask.m_cr);
  cairo_surface_flush(mask.m_surface);
  // The region the blurred shadow can reach: the shape's extents (through
  // any rotation, taken loosely) grown by three blur radii.
  const double margin = 3.0 * shadow.blur + 2.0 + std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const int rx0 = std::max(0, static_cast<int>(std::floor(cx - margin))), ry0 = std::max(0, static_cast<int>(std::floor(cy - margin)));
  const int rx1 = std::min(m_width, static_cast<int>(std::ceil(cx + margin))), ry1 = std::min(m_height, static_cast<int>(std::ceil(cy + margin)));
  // A region wholly off the canvas leaves nothing to paint.
  if (rx1 <= rx0 || ry1 <= ry0) return;
  const int rw = rx1 - rx0, rh = ry1 - ry0;
  unsigned char* data = cairo_image_surface_get_data(mask.m_surface);
  const int stride = cairo_image_surface_get_stride(mask.m_surface);
  std::vector<double> alpha(static_cast<std::size_t>(rw) * rh);
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x)
      alpha[static_cast<std::size_t>(y) * rw + x] =
          (*reinterpret_cast<std::uint32_t*>(data + (ry0 + y) * stride + (rx0 + x) * 4) >> 24) / 255.0;
  if (shadow.blur > 0.0) blurAlpha(alpha, rw, rh, shadow.blur);
  const Colour& c = shadow.colour;
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      // Shadow alpha also takes the style's opacity, since the shadow is painted outside draw's
      // opacity group.
      const double a = alpha[static_cast<std::size_t>(y) * rw + x] * c.a * style.opacity;
      *reinterpret_cast<std::uint32_t*>(data + (ry0 + y) * stride + (rx0 + x) * 4) =
          static_cast<std::uint32_t>(std::lround(a * 255)) << 24 | static_cast<std::uint32_t>(std::lround(c.r * a * 255)) << 16 |
          static_cast<std::uint32_t>(std::lround(c.g * a * 255)) << 8 | static_cast<std::uint32_t>(std::lround(c.b * a * 255));
    }
  cairo_surface_mark_dirty(mask.m_surface);
  cairo_save(m_cr);
  cairo_identity_matrix(m_cr);
  cairo_set_source_surface(m_cr, mask.m_surface, 0, 0);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
}

// With w and h above zero, the other canvas is scaled to that size; otherwise it is pasted at its
// own size, as variants do with 0, 0. The source is flushed first so pending drawing on it is
// included.
void cCanvas::paste(const cCanvas& other, double x, double y, double w, double h, double opacity) {
  cairo_surface_flush(other.m_surface);
  cairo_save(m_cr);
  cairo_translate(m_cr, x, y);
  if (w > 0 && h > 0) cairo_scale(m_cr, w / other.m_width, h / other.m_height);
  cairo_set_source_surface(m_cr, other.m_surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(m_cr, opacity);
  cairo_restore(m_cr);
}

// Works on premultiplied words: colour and alpha are both scaled by the tint's alpha, so results
// stay premultiplied. grey first replaces each colour with its 0.3, 0.59, 0.11 weighted sum. Tint
// ffffffff without grey leaves pixels unchanged.
void cCanvas::tint(const Colour& colour, bool grey) {
  cairo_surface_flush(m_surface);
  unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      auto* p = reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
      double a = (*p >> 24) / 255.0, r = ((*p >> 16) & 0xFF) / 255.0, g = ((*p >> 8) & 0xFF) / 255.0, b = (*p & 0xFF) / 255.0;
      if (grey) r = g = b = 0.3 * r + 0.59 * g + 0.11 * b;
      r *= colour.r * colour.a;
      g *= colour.g * colour.a;
      b *= colour.b * colour.a;
      a *= colour.a;
      *p = static_cast<std::uint32_t>(std::lround(a * 255)) << 24 | static_cast<std::uint32_t>(std::lround(r * 255)) << 16 |
           static_cast<std::uint32_t>(std::lround(g * 255)) << 8 | static_cast<std::uint32_t>(std::lround(b * 255));
    }
  cairo_surface_mark_dirty(m_surface);
}

// Bytes are R, G, B, A per pixel, rows from the top, with no stride padding.
std::vector<std::uint8_t> cCanvas::rgba() const {
  cairo_surface_flush(m_surface);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(m_width) * m_height * 4);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      const std::uint32_t a = p >> 24;
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * m_width + x) * 4];
      o[3] = static_cast<std::uint8_t>(a);
      // Zero-alpha pixels get colour 0 rather than a division by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = 0;
        continue;
      }
      // Cairo keeps premultiplied colour; files hold straight colour.
      o[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (((p >> 16) & 0xFF) * 255 + a / 2) / a));
      o[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (((p >> 8) & 0xFF) * 255 + a / 2) / a));
      o[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, ((p & 0xFF) * 255 + a / 2) / a));
    }
  return out;
}

}  // namespace ArtGen
