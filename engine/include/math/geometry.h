#pragma once
// Orientation and intersection tests in the plane, and the uniform cubic
// B-spline.
#include "core/types.h"
#include "math/vector2.h"

// Twice the signed area; positive when a, b, c run clockwise on screen.
Float triangleArea2(const Vector2& a, const Vector2& b, const Vector2& c);

// Whether segment a1-a2 crosses b1-b2 (touching with an end point counts;
// collinear segments never do); on true, out is the crossing point.
Bool segmentIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                         Vector2& out);

// Whether the segment meets the circle's border; on true, out is the single
// crossing on the segment, or the midpoint between both crossings. A segment
// wholly inside the circle, or of zero length, gives false.
Bool segmentCircleIntersection(const Vector2& centre, Float radius, const Vector2& from, const Vector2& to,
                               Vector2& out);

Vector2& bSplinePoint(Vector2& out, const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                      Float t);
// From four consecutive points.
Vector2& bSplinePoint(Vector2& out, const Vector2* points, Float t);
