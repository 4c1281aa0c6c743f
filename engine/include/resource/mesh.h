#pragma once
// Mesh resources: one vertex buffer and one 16-bit index buffer drawn as a
// triangle list, read from the engine's binary mesh file. The class follows
// the file's vertex format:
//
//   cMesh<18>       position, normal                          24 bytes
//   cMesh<258>      position, uv                              20 bytes
//   cMesh<274>      position, normal, uv                      32 bytes
//   cAniMesh<4380>  position, 3 weights, 4 bone indices,
//                   normal, uv, plus the bind-pose matrices   48 bytes
//
// The file ("tovk" is the magic, numbers little-endian): magic, UInt format,
// UInt vertex count V, UInt index count I, magic, V vertices, magic,
// 3 trunc(I / 3) UInt16 indices, magic; the skinned format then holds UInt
// bone count B, B matrices (16 Floats, row by row) and a last magic.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/matrix4.h"
#include "platform/gfx/device.h"
#include "resource/resource.h"
#include "resource/shader.h"

namespace Engine {

class cFileReader;

// The four bytes "tovk" read as one little-endian UInt.
constexpr UInt kMeshMagic = 0x6B766F74u;

// The vertex formats of mesh files.
namespace MeshFormat {
enum : UInt { Normal = 0x12, Textured = 0x102, NormalTextured = 0x112, Skinned = 0x111C };
}  // namespace MeshFormat

// Bytes per vertex of a mesh vertex format; 0 for a format meshes do not use.
constexpr UInt meshVertexStride(UInt format) {
  return format == MeshFormat::Normal           ? 24
         : format == MeshFormat::Textured       ? 20
         : format == MeshFormat::NormalTextured ? 32
         : format == MeshFormat::Skinned        ? 48
                                                : 0;
}

// The vertex of the skinned format, as it lies in the file and the buffer.
struct SkinnedVertex {
  Float position[3];
  Float weight[3];
  std::uint8_t bone[4];
  Float normal[3];
  Float u, v;
};
static_assert(sizeof(SkinnedVertex) == 48, "the skinned vertex is 48 bytes");

class iMesh : public cResource {
 public:
  explicit iMesh(const String& name) : cResource(name) {}

  eResourceType getType() const override { return RT_MESH; }

  virtual const UInt* getFVF() const = 0;
  virtual Platform::Gfx::cVertexBuffer* getVertexBuffer() const = 0;
  virtual Platform::Gfx::cIndexBuffer* getIndexBuffer() const = 0;
  virtual UInt getTriangleCount() const = 0;
  virtual UInt getVertexCount() const = 0;
  virtual UInt getVertexStride() const = 0;
  // The bind-pose matrices of a skinned mesh, one per bone; null otherwise.
  virtual const std::vector<Matrix4>* getBoneMatrices() const = 0;
  // The i-th 32-byte per-vertex record of a skinned mesh (i below the vertex
  // count); null otherwise.
  virtual std::uint8_t* getSkinnedVertex(UInt i) = 0;
};

template <UInt N>
class cMesh : public iMesh {
 public:
  static constexpr UInt kStride = meshVertexStride(N);
  static_assert(kStride != 0, "meshes use four vertex formats");

  // Reads and checks the file's bytes and makes the buffers; throws the
  // narrow texts "Invalid resource format" or "Unexpected end of source".
  cMesh(const String& name, const std::uint8_t* bytes, std::size_t size);
  ~cMesh() override;

  // Releases the buffers; the byte copies stay for reload.
  void unload() override;
  // Makes the buffers again from the byte copies (when the graphics service
  // exists; an empty mesh has none).
  void reload() override;

  const UInt* getFVF() const override { return &m_fvf; }
  Platform::Gfx::cVertexBuffer* getVertexBuffer() const override { return m_vertex_buffer; }
  Platform::Gfx::cIndexBuffer* getIndexBuffer() const override { return m_index_buffer; }
  UInt getTriangleCount() const override { return m_triangle_count; }
  UInt getVertexCount() const override { return m_vertex_count; }
  UInt getVertexStride() const override { return kStride; }
  const std::vector<Matrix4>* getBoneMatrices() const override { return nullptr; }
  std::uint8_t* getSkinnedVertex(UInt) override { return nullptr; }

  const ByteBuffer* getVertexBytes() const { return m_vertex_bytes.get(); }
  const ByteBuffer* getIndexBytes() const { return m_index_bytes.get(); }

 protected:
  // An unnamed mesh without buffers, the base of the skinned mesh.
  cMesh();
  // Reads the header, vertices and indices; answers the offset of the magic
  // that ends the index block plus 4.
  std::size_t load(const std::uint8_t* bytes, std::size_t size);

  Platform::Gfx::cVertexBuffer* m_vertex_buffer = nullptr;
  Platform::Gfx::cIndexBuffer* m_index_buffer = nullptr;
  UInt m_triangle_count = 0;
  UInt m_vertex_count = 0;
  std::unique_ptr<ByteBuffer> m_index_bytes;
  std::unique_ptr<ByteBuffer> m_vertex_bytes;
  UInt m_fvf = N;
};

template <UInt N>
class cAniMesh;

// The skinned mesh: also the bind-pose matrix of every bone.
template <>
class cAniMesh<MeshFormat::Skinned> : public cMesh<MeshFormat::Skinned> {
 public:
  // Unlike the other meshes it keeps no name of its own (the resource
  // manager keeps the name it was asked for).
  cAniMesh(const String& name, const std::uint8_t* bytes, std::size_t size);

  const std::vector<Matrix4>* getBoneMatrices() const override { return &m_bones; }
  std::uint8_t* getSkinnedVertex(UInt i) override;

 private:
  std::vector<Matrix4> m_bones;
  std::vector<std::array<std::uint8_t, 32>> m_records;
};

extern template class cMesh<MeshFormat::Normal>;
extern template class cMesh<MeshFormat::Textured>;
extern template class cMesh<MeshFormat::NormalTextured>;
extern template class cMesh<MeshFormat::Skinned>;

// Picks the class by the vertex format in the bytes. Throws the String
// "Invalid mesh format. File:" + name when the magic is missing and
// "Undefined vertex format. Resource:" + name for another format; the
// constructors' narrow texts pass through.
iMesh* createMeshFromBytes(const String& name, const std::uint8_t* bytes, std::size_t size);
// Reads the file through the file manager; a file that cannot be opened is
// refused like one without the magic, one more than 16 MiB larger than
// meshContentBytes with "the file is larger than its mesh can need".
// Failures are also logged with the name.
iMesh* createMesh(const String& name);
// How many bytes a mesh file can need (files/file_bytes.h's ContentBytes):
// the vertices and triangles of its header, and a skinned mesh's bones.
std::uint64_t meshContentBytes(cFileReader& reader);

}  // namespace Engine
