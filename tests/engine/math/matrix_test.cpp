/*
 * Exercises the 2D and 3D matrix and vector types: rotation direction, affine transforms and
 * inverses, axis rotations, product order, element-wise arithmetic and equality, builders, scale
 * extraction, length operations and spherical conversion. Points are row vectors multiplied on the
 * left, so a product A * B applies A first. Two expectNear overloads share one tolerance, because
 * many results pass through trigonometry or approximate square roots.
 */
#include <gtest/gtest.h>

#include "math/mathutil.h"
#include "math/matrix3.h"
#include "math/matrix4.h"
#include "math/vector3.h"

namespace {

constexpr Float kTolerance = 1e-5f;

void expectNear(const Vector3& v, Float x, Float y, Float z, Float tolerance = kTolerance) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// Compares all sixteen elements of the flat array and reports the index of any element that
// differs.
void expectNear(const Matrix4& a, const Matrix4& b) {
  for (Int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], kTolerance) << "element " << i;
}

// The angle here is in degrees. Positive 90 takes (1, 0) to (0, -1), which is counter-clockwise on
// a screen whose y axis points down.
TEST(Matrix3, RotationIsCounterClockwiseOnScreen) {
  const std::pair<Float, Vector2> cases[] = {{90, {0, -1}}, {-90, {0, 1}}, {180, {-1, 0}}, {0, {1, 0}}};
  for (const auto& c : cases) {
    Vector2 v(1, 0);
    v.rotate(c.first);
    EXPECT_NEAR(v.x, c.second.x, kTolerance) << c.first;
    EXPECT_NEAR(v.y, c.second.y, kTolerance) << c.first;
  }
}

// fromRows puts the translation in the third row, so (1, 1) becomes (1*2 + 5, 1*3 + 7) = (7, 10).
TEST(Matrix3, TransformsAndInverts) {
  Matrix3 m;
  m.fromRows(Vector2(2, 0), Vector2(0, 3), Vector2(5, 7));
  const Vector2 p = Vector2(1, 1) * m;
  EXPECT_EQ(p, Vector2(7, 10));

  Matrix3 inverse;
  inverse.setInverse(m);
  Vector2 back = p;
  back *= inverse;
  EXPECT_NEAR(back.x, 1, kTolerance);
  EXPECT_NEAR(back.y, 1, kTolerance);

  Matrix3 rotation;
  rotation.makeRotation(30);
  Matrix3 undo = rotation;
  undo.invert();
  Vector2 q = Vector2(3, -2) * rotation * undo;
  EXPECT_NEAR(q.x, 3, kTolerance);
  EXPECT_NEAR(q.y, -2, kTolerance);

  Matrix3 t;
  t.makeTranslation(Vector2(4, 5));
  EXPECT_EQ(Vector2(1, 2) * t, Vector2(5, 7));
  Matrix3 s;
  s.makeScaling(Vector2(2, -1));
  EXPECT_EQ(Vector2(1, 2) * s, Vector2(2, -2));
}

// Unlike Matrix3, the angle is in radians, and each case is a quarter turn by the right-hand rule.
// The last check shows that the first row holds the image of the x axis, which is (0, 1, 0) for a
// turn about z.
TEST(Matrix4, RotationsAboutAxes) {
  struct Case {
    Vector3 axis;
    Vector3 point;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    Matrix4 m;
    m.makeRotation(c.axis, mathHalfPi);
    const Vector3 v = c.point * m;
    expectNear(v, c.expected.x, c.expected.y, c.expected.z);
  }
  Matrix4 m;
  m.makeRotation(Vector3(0, 0, 1), mathHalfPi);
  expectNear(Vector3(m.m[0], m.m[1], m.m[2]), 0, 1, 0);
}

// move.multiply(both, scale) stores move times scale in both. The origin moved to (1, 2, 3) and
// then doubled gives (2, 4, 6), which confirms that the left operand acts first.
TEST(Matrix4, ProductAppliesLeftFirst) {
  Matrix4 move;
  move.makeTranslation(Vector3(1, 2, 3));
  Matrix4 scale;
  scale.makeScaling(Vector3(2, 2, 2));
  Matrix4 both;
  move.multiply(both, scale);
  EXPECT_EQ(Vector3() * both, Vector3(2, 4, 6));
  Matrix4 in_place = move;
  in_place *= scale;
  EXPECT_EQ(in_place, both);
  move.multiply(move, scale);  // the output may be an operand
  EXPECT_EQ(move, both);
}

// Inverses of a pure translation and of a uniform scaling are compared exactly. For rotation times
// scale times translation, multiplying by the inverse gives identity within tolerance, and the 3x3
// determinant is 2^3 = 8, since the unit-axis rotation and the translation leave it unchanged.
TEST(Matrix4, AffineInverses) {
  Matrix4 move;
  move.makeTranslation(Vector3(1, 2, 3));
  Matrix4 expected;
  expected.makeTranslation(Vector3(-1, -2, -3));
  Matrix4 inverted = move;
  inverted.invert();
  EXPECT_EQ(inverted, expected);

  Matrix4 scale;
  scale.makeUniformScaling(2);
  Matrix4 half;
  half.makeUniformScaling(0.5f);
  EXPECT_EQ(scale.inverse(), half);

  Matrix4 rotation;
  rotation.makeRotation(Vector3(0, 0.6f, 0.8f), 0.7f);
  Matrix4 general = rotation * scale * move;
  Matrix4 product;
  general.multiply(product, Matrix4().setInverse(general));
  expectNear(product, Matrix4());
  EXPECT_NEAR(general.getDeterminant3(), 8, 1e-4f);
}

// fromElements fills the matrix row by row, so row 2 holds 9 to 12 and getRow(2)[1] is 10. The
// loop perturbs elements in every row and expects each change to break equality.
TEST(Matrix4, ElementWise) {
  Matrix4 m;
  m.fromElements(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(m.divided(2), m.scaled(0.5f));
  Matrix4 h = m;
  h.divideBy(2);
  Matrix4 s = m;
  s.scaleBy(0.5f);
  EXPECT_EQ(h, s);
  EXPECT_EQ(h + h, m);
  EXPECT_EQ(m - h, h);
  Matrix4 acc = h;
  acc += h;
  EXPECT_EQ(acc, m);
  acc -= h;
  EXPECT_EQ(acc, h);
  EXPECT_EQ(m.getRow(2)[1], 10);

  for (Int i : {0, 5, 6, 7, 10, 11, 14, 15}) {
    Matrix4 other = m;
    other.m[i] += 1;
    EXPECT_TRUE(m != other) << i;
    EXPECT_FALSE(m == other) << i;
  }
  EXPECT_FALSE(m != Matrix4(m));
}

// fromAxes takes the x, y and z axes and a position as rows, so (1, 0, 0) maps to the first axis
// plus the position, (5, 7, 7). transformNormal ignores the position, while transformCoord adds
// it: (1, 1, 1) gives (0,1,0) + (-1,0,0) + (0,0,1) + (5,6,7) = (4, 7, 8).
TEST(Matrix4, BuildersAndScale) {
  Matrix4 axes;
  axes.fromAxes(Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(5, 6, 7));
  EXPECT_EQ(Vector3(1, 0, 0) * axes, Vector3(5, 7, 7));
  Vector3 n(1, 0, 0);
  n.transformNormal(axes);
  EXPECT_EQ(n, Vector3(0, 1, 0));
  EXPECT_EQ(Vector3(1, 1, 1).transformCoord(axes), Vector3(4, 7, 8));

  Matrix4 xy;
  xy.makeTranslationXY(Vector2(3, 4));
  EXPECT_EQ(Vector3(1, 1, 1) * xy, Vector3(4, 5, 1));
  // setTranslation overwrites the offset set by makeTranslationXY rather than adding to it, so z
  // moves from 1 to 10 while x and y stay put.
  xy.setTranslation(Vector3(0, 0, 9));
  EXPECT_EQ(Vector3(1, 1, 1) * xy, Vector3(1, 1, 10));

  Matrix4 scale;
  scale.makeScaling(Vector3(2, 3, 4));
  expectNear(scale.getScale(), 2, 3, 4, 1e-4f);
  // setScale rescales the axes to the requested lengths and leaves the homogeneous element m[15]
  // at 1.
  scale.setScale(Vector3(1, 1, 1));
  expectNear(scale.getScale(), 1, 1, 1, 1e-4f);
  EXPECT_EQ(scale.m[15], 1);

  Matrix4 look;
  // makeOrientation maps local z onto the given forward direction and keeps local y on the given
  // up direction.
  look.makeOrientation(Vector3(1, 0, 0), Vector3(0, 1, 0));
  expectNear(Vector3(0, 0, 1) * look, 1, 0, 0, 1e-3f);
  expectNear(Vector3(0, 1, 0) * look, 0, 1, 0, 1e-3f);
}

// A zero vector stays zero through normalize, setLength and shorten. Shortening by more than the
// length clamps to zero instead of reversing the vector.
TEST(Vector3, LengthOperations) {
  Vector3 zero;
  zero.normalize();
  EXPECT_EQ(zero, Vector3());
  zero.setLength(4);
  EXPECT_EQ(zero, Vector3());
  zero.shorten(1);
  EXPECT_EQ(zero, Vector3());

  Vector3 v(0, 2, 0);
  v.shorten(3);
  EXPECT_EQ(v, Vector3());
  Vector3 w(0, 2, 0);
  w.shorten(1);
  expectNear(w, 0, 1, 0, 1e-4f);

  Vector3 n(3, 0, 4);
  n.normalize();
  EXPECT_NEAR(n.getLength(), 1, 5e-3f);  // one refinement step
  Vector3 l(3, 0, 4);
  l.setLength(10);
  expectNear(l, 6, 0, 8, 1e-3f);
  EXPECT_EQ(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3(1, 2, 3).scaledBy(2) + Vector3(1, 1, 1), Vector3(3, 5, 7));
}

// The spherical form holds (angle in the xz plane, radius, elevation). Angle 0 points to +x and
// pi/2 points to +z, and a direction toward -z comes back as 3pi/2 rather than a negative angle. A
// vector on the y axis has angle 0 and elevation pi/2, and the zero vector gives all zeros.
TEST(Vector3, Spherical) {
  EXPECT_EQ(Vector3(0, 1, 0).fromSpherical(), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3(mathHalfPi, 1, 0).fromSpherical(), Vector3(0, 0, 1));  // -4e-8 dropped

  const std::pair<Vector3, Vector3> cases[] = {
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {mathPi, 1, 0}},
      {{0, 0, -1}, {3 * mathPi / 2, 1, 0}},
      {{0, 0, 1}, {mathHalfPi, 1, 0}},
      {{0, 2, 0}, {0, 2, mathHalfPi}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    expectNear(c.first.toSpherical(), c.second.x, c.second.y, c.second.z, 1e-5f);
  }
  const Vector3 back = Vector3(0.3f, -0.5f, 0.8f).toSpherical().fromSpherical();
  expectNear(back, 0.3f, -0.5f, 0.8f, 1e-3f);
}

}  // namespace
