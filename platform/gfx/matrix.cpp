// Matrix helpers for row-vector matrices.
#include "platform/gfx/types.h"

namespace Platform::Gfx {

Matrix* matrixIdentity(Matrix* out) {
  *out = Matrix();
  for (Int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
  return out;
}

// The sum is built in a local and copied out at the end, so out may be the same matrix as a or b.
// With row vectors, v * (a * b) applies a first, then b.
Matrix* matrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
  Matrix r;
  for (Int i = 0; i < 4; ++i)
    for (Int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

// The result is built apart, as in matrixMultiply, so out may be m itself.
Matrix* matrixTranspose(Matrix* out, const Matrix* m) {
  Matrix r;
  for (Int i = 0; i < 4; ++i)
    for (Int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

// Row vectors keep the translation in row 3. For left 0 and right 640: scale 2/640 and offset -1,
// so x 0 maps to -1 and x 640 to 1. y maps from bottom..top to -1..1 the same way. z maps from
// near..far to 0..1.
Matrix* matrixOrthoOffCenterLH(Matrix* out, Float left, Float right, Float bottom, Float top, Float near_plane,
                               Float far_plane) {
  matrixIdentity(out);
  out->m[0][0] = 2.0f / (right - left);
  out->m[1][1] = 2.0f / (top - bottom);
  out->m[2][2] = 1.0f / (far_plane - near_plane);
  out->m[3][0] = (left + right) / (left - right);
  out->m[3][1] = (top + bottom) / (bottom - top);
  out->m[3][2] = near_plane / (near_plane - far_plane);
  return out;
}

}  // namespace Platform::Gfx
