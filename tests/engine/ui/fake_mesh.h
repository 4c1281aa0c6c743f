/*
 * Supplies a mesh with no vertex or index buffers, zero triangles and vertices, a skinned vertex
 * format and a fixed 48-byte stride, so only its bone count varies. getBoneMatrices gives null for
 * zero bones and otherwise a vector of that many default matrices. animationBytes lays out an
 * animation in a string, and makeAnimation passes those bytes to cAnimation and returns the object
 * it allocated with new.
 */
#pragma once
// A mesh without buffers whose skeleton the test chooses, and animation
// bytes built in memory.
#include <cstring>
#include <string>
#include <vector>

#include "resource/animation.h"
#include "resource/mesh.h"

namespace ControlTest {

class FakeMesh : public Engine::iMesh {
 public:
  explicit FakeMesh(UInt bones) : iMesh("fake.mesh"), m_bones(bones) {}
  const UInt* getFVF() const override { return &m_fvf; }
  Platform::Gfx::cVertexBuffer* getVertexBuffer() const override { return nullptr; }
  Platform::Gfx::cIndexBuffer* getIndexBuffer() const override { return nullptr; }
  UInt getTriangleCount() const override { return 0; }
  UInt getVertexCount() const override { return 0; }
  UInt getVertexStride() const override { return 48; }
  const std::vector<Matrix4>* getBoneMatrices() const override { return m_bones.empty() ? nullptr : &m_bones; }
  std::uint8_t* getSkinnedVertex(UInt) override { return nullptr; }

 private:
  UInt m_fvf = Engine::MeshFormat::Skinned;
  std::vector<Matrix4> m_bones;
};

// An animation of `tracks` root bones, each with one identity key at 0.
inline std::string animationBytes(UInt tracks, Float duration) {
  std::string bytes;
  auto put = [&bytes](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
  const UInt magic = Engine::kMeshMagic;
  const Int root = -1;
  const UInt one = 1;
  const Matrix4 identity;
  const Float time = 0.0f;
  // The header is magic, track count and duration. Each track then holds a key count of 1, parent
  // -1, a 64-byte matrix, the key time and a closing magic, all in host byte order.
  put(&magic, 4);
  put(&tracks, 4);
  put(&duration, 4);
  for (UInt i = 0; i < tracks; ++i) {
    put(&one, 4);
    put(&root, 4);
    put(identity.m, 64);
    put(&time, 4);
    put(&magic, 4);
  }
  return bytes;
}

inline Engine::cAnimation* makeAnimation(UInt tracks, Float duration) {
  const std::string bytes = animationBytes(tracks, duration);
  return new Engine::cAnimation("fake.anim", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace ControlTest
