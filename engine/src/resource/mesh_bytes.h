#pragma once
// Little-endian reading for the mesh and animation files.
#include <cstdint>
#include <cstring>

#include "core/types.h"
#include "math/matrix4.h"

namespace Engine::MeshBytes {

inline UInt readU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt>(p[3]) << 24);
}

inline Float readFloat(const std::uint8_t* p) {
  const UInt bits = readU32(p);
  Float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// 16 Floats, row by row (64 bytes).
inline Matrix4 readMatrix(const std::uint8_t* p) {
  Matrix4 out;
  for (Int i = 0; i < 16; ++i) out.m[i] = readFloat(p + 4 * i);
  return out;
}

}  // namespace Engine::MeshBytes
