#pragma once
// An axis-aligned rectangle with an "empty" flag that only addPoint reads.
#include "core/types.h"
#include "math/point.h"
#include "math/vector2.h"

class Rect {
 public:
  Float left = 0.0f;
  Float top = 0.0f;
  Float right = 0.0f;
  Float bottom = 0.0f;
  Bool empty = true;

  Rect() = default;
  Rect(const Rect& o) = default;
  Rect(Float l, Float t, Float r, Float b) : left(l), top(t), right(r), bottom(b), empty(false) {}
  // Giving a rectangle explicit bounds makes it non-empty, whatever the source says.
  Rect& operator=(const Rect& o);

  Rect& fromOriginSize(const Point& origin, Int width, Int height);

  Float getWidth() const { return right - left; }
  Float getHeight() const { return bottom - top; }
  Vector2 getSize() const { return Vector2(right - left, bottom - top); }
  Vector2 getCenter() const { return Vector2((left + right) * 0.5f, (top + bottom) * 0.5f); }

  // Left and top edges inside, right and bottom edges outside.
  Bool contains(const Vector2& p) const;
  // Touching rectangles intersect ...
  Bool intersects(const Rect& o) const;
  // ... but only a proper overlap overlaps.
  Bool overlaps(const Rect& o) const;

  void addPoint(Float x, Float y);
  void inflate(const Vector2& d);
  void offset(const Vector2& d);

  Bool operator==(const Rect& o) const;
  Bool operator!=(const Rect& o) const { return !(*this == o); }

  // The point at `distance` along the border, clockwise on screen from the
  // top-left corner.
  Vector2 perimeterPoint(Float distance) const;
  // A point drawn from the engine's random generator, x first.
  Vector2 randomPoint() const;
};
