/*
 * Works on axis-aligned rectangles with float edges: containment, two overlap tests, growing from
 * points, moving, and picking positions on the border or inside. An empty flag lets addPoint start
 * a box from its first point; fromOriginSize and assignment clear that flag.
 */
#include "math/rect.h"

#include <cmath>

#include "math/random.h"

Rect& Rect::operator=(const Rect& o) {
  left = o.left;
  top = o.top;
  right = o.right;
  bottom = o.bottom;
  // Assignment marks the rectangle as holding points, so a later addPoint grows it instead of
  // restarting it.
  empty = false;
  return *this;
}

Rect& Rect::fromOriginSize(const Point& origin, Int width, Int height) {
  left = static_cast<Float>(origin.x);
  top = static_cast<Float>(origin.y);
  // Summed as Floats: an Int sum of two large sizes overflows.
  right = static_cast<Float>(origin.x) + static_cast<Float>(width);
  bottom = static_cast<Float>(origin.y) + static_cast<Float>(height);
  empty = false;
  return *this;
}

// Half-open: the left and top edges count as inside, the right and bottom edges do not.
Bool Rect::contains(const Vector2& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

Bool Rect::intersects(const Rect& o) const {
  const Vector2 c = getCenter();
  const Vector2 oc = o.getCenter();
  // Touching counts as intersecting: x spans 0..10 and 10..20 have centers 10 apart, which is not
  // more than 5 + 5.
  if (std::fabs(c.x - oc.x) > (right - left) * 0.5f + (o.right - o.left) * 0.5f) return false;
  if (std::fabs(c.y - oc.y) > (bottom - top) * 0.5f + (o.bottom - o.top) * 0.5f) return false;
  return true;
}

Bool Rect::overlaps(const Rect& o) const {
  // Compares doubled centers against summed widths with a strict test, so the same 0..10 and
  // 10..20 spans give 20 < 20, which is false: touching rectangles do not overlap.
  if (!(std::fabs((left + right) - (o.left + o.right)) < (right - left) + (o.right - o.left))) return false;
  if (!(std::fabs((top + bottom) - (o.top + o.bottom)) < (bottom - top) + (o.bottom - o.top))) return false;
  return true;
}

void Rect::addPoint(Float x, Float y) {
  if (empty) {
    left = right = x;
    top = bottom = y;
    empty = false;
    return;
  }
  if (x < left) left = x;
  if (y < top) top = y;
  if (x > right) right = x;
  if (y > bottom) bottom = y;
}

void Rect::inflate(const Vector2& d) {
  left -= d.x;
  top -= d.y;
  right += d.x;
  bottom += d.y;
}

void Rect::offset(const Vector2& d) {
  left += d.x;
  right += d.x;
  top += d.y;
  bottom += d.y;
}

Bool Rect::operator==(const Rect& o) const {
  return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

Vector2 Rect::perimeterPoint(Float distance) const {
  const Float w = right - left;
  const Float h = bottom - top;
  const Float perimeter = (w + h) * 2.0f;
  // Without a positive border, or with an endless distance, every walk ends
  // at the start; folding by fmod keeps huge distances from looping long.
  if (!(perimeter > 0.0f) || !std::isfinite(distance)) return Vector2(left, top);
  if (distance > perimeter) {
    distance = std::fmod(distance, perimeter);
    if (distance == 0.0f) distance = perimeter;
  }
  // Walks clockwise from the top-left corner: top edge, right edge, bottom edge, then left edge.
  // With width 10 and height 5, a distance of 35 folds to 5 and gives (left + 5, top).
  if (distance <= w) return Vector2(left + distance, top);
  Float d = distance - w;
  if (d <= h) return Vector2(right, top + d);
  d -= h;
  if (d <= w) return Vector2(right - d, bottom);
  d -= w;
  return Vector2(left, bottom - d);
}

Vector2 Rect::randomPoint() const {
  const Float x = randomFloat(left, right, 0.0f);
  const Float y = randomFloat(top, bottom, 0.0f);
  return Vector2(x, y);
}
