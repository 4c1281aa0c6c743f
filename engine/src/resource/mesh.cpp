// Mesh resources: the file reader, the device buffers and the factory.
#include "resource/mesh.h"

#include <algorithm>
#include <cstring>

#include "files/file_bytes.h"
#include "files/file_reader.h"
#include "graphics/graphics.h"
#include "log/log.h"
#include "mesh_bytes.h"

namespace Engine {

using namespace Platform::Gfx;
using MeshBytes::readU32;

namespace {

// Refusal texts are thrown as const char*; createMesh catches that type, adds the mesh's name to
// the log line and throws them on.
constexpr const char* kInvalid = "Invalid resource format";
constexpr const char* kTruncated = "Unexpected end of source";
constexpr const char* kLargerThanItsMesh = "the file is larger than its mesh can need";
constexpr const char* kTooManyVertices = "more vertices than 16-bit indices can name";
constexpr const char* kTooManyTriangles = "more triangles than a mesh may hold";
constexpr const char* kTooManyBones = "more bones than a vertex can name";

// What a mesh may hold: its indices are 16-bit and a skinned vertex names
// its bones by byte, so no drawable mesh needs more vertices or bones; the
// triangles allow each vertex to be used some sixteen times.
constexpr std::uint64_t kMaxVertices = 0x10000;
constexpr std::uint64_t kMaxTriangles = 0x100000;
constexpr std::uint64_t kMaxBones = 0x100;

// Every count is checked against the bytes present, in 64 bits, before the
// bytes it guards are read.
void need(std::size_t size, std::uint64_t end) {
  if (size < end) throw kTruncated;
}

// Reads four bytes at `at` without a check, so each caller first calls need for at least at + 4.
void expectMagic(const std::uint8_t* bytes, std::size_t at) {
  if (readU32(bytes + at) != kMeshMagic) throw kInvalid;
}

// A count equal to `most` passes; only one above it throws `refusal`.
void within(std::uint64_t count, std::uint64_t most, const char* refusal) {
  if (count > most) throw refusal;
}

}  // namespace

// Gives the size a well-formed file with this header has: 20 header bytes, the vertices, a magic,
// 6 index bytes per triangle and a closing magic, plus, when skinned, a 4-byte bone count, 64
// bytes per bone and a last magic. With a stride of 32, 100 vertices and 300 indices give 28 +
// 3200 + 600 = 3828, and two bones add 8 + 128. An unreadable header gives 0.
std::uint64_t meshContentBytes(cFileReader& reader) {
  std::uint8_t header[20], bones[4];
  if (!reader.read(header, sizeof header)) return 0;
  // Counts past what a mesh may hold are taken at that bound: such a file is
  // refused, and what it may need is no more than the largest mesh needs.
  const UInt format = readU32(header + 4);
  const std::uint64_t vertices = std::min<std::uint64_t>(readU32(header + 8), kMaxVertices + 1);
  // The header counts indices; three make a triangle, as in load.
  const std::uint64_t triangles = std::min<std::uint64_t>(readU32(header + 12) / 3, kMaxTriangles + 1);
  const std::uint64_t end = 28 + vertices * meshVertexStride(format) + 6 * triangles;
  // When the bone count cannot be reached, the size without bones is returned.
  if (format != MeshFormat::Skinned || !reader.skip(end - sizeof header) || !reader.read(bones, sizeof bones))
    return end;
  return end + 8 + 64 * std::min<std::uint64_t>(readU32(bones), kMaxBones + 1);
}

template <UInt N>
cMesh<N>::cMesh(const String& name, const std::uint8_t* bytes, std::size_t size) : iMesh(name) {
  load(bytes, size);
}

template <UInt N>
cMesh<N>::cMesh() : iMesh(String()) {}

template <UInt N>
cMesh<N>::~cMesh() {
  unload();
}

// Each part's bytes are checked as present before its count is bounded, so a short file is
// reported as truncated first. Sizes are kept in 64 bits, so a count times the stride cannot wrap.
// The return value is the offset just past the closing magic, where cAniMesh reads on.
template <UInt N>
std::size_t cMesh<N>::load(const std::uint8_t* bytes, std::size_t size) {
  need(size, 4);
  expectMagic(bytes, 0);
  need(size, 20);
  m_vertex_count = readU32(bytes + 8);
  m_triangle_count = readU32(bytes + 12) / 3;
  expectMagic(bytes, 16);
  const std::uint64_t vertex_bytes = static_cast<std::uint64_t>(m_vertex_count) * kStride;
  need(size, 24 + vertex_bytes);
  within(m_vertex_count, kMaxVertices, kTooManyVertices);
  // After within, this size is at most kMaxVertices times kStride.
  m_vertex_bytes = std::make_unique<ByteBuffer>(bytes + 20, static_cast<UInt>(vertex_bytes));
  expectMagic(bytes, 20 + vertex_bytes);
  const std::uint64_t index_bytes = 6ull * m_triangle_count;
  const std::uint64_t end = 24 + vertex_bytes + index_bytes;
  need(size, end + 4);
  within(m_triangle_count, kMaxTriangles, kTooManyTriangles);
  m_index_bytes = std::make_unique<ByteBuffer>(bytes + 24 + vertex_bytes, static_cast<UInt>(index_bytes));
  expectMagic(bytes, end);
  // The device buffers are made from the kept copies, which also let a later reload rebuild them
  // after unload.
  reload();
  return static_cast<std::size_t>(end + 4);
}

template <UInt N>
void cMesh<N>::unload() {
  if (m_vertex_buffer) m_vertex_buffer->release();
  if (m_index_buffer) m_index_buffer->release();
  m_vertex_buffer = nullptr;
  m_index_buffer = nullptr;
}

template <UInt N>
void cMesh<N>::reload() {
  // Releasing first keeps a second reload from leaking the earlier buffers.
  unload();
  iGraphResourceCreator* creator = iGraphResourceCreator::instance();
  // An empty mesh has nothing to draw and gets no buffers.
  if (!creator || !m_vertex_bytes || !m_index_bytes || m_vertex_count == 0 || m_triangle_count == 0) return;
  // The index buffer holds three indices per triangle. If either buffer fails, both are released,
  // so the mesh has none.
  if (failed(creator->createIndexBuffer(3 * m_triangle_count, &m_index_buffer, Pool::Managed)) ||
      failed(creator->createVertexBuffer(m_vertex_count, kStride, N, &m_vertex_buffer, Pool::Managed))) {
    logMessage("(EE) No device buffers for the mesh \"%s\".", getName().c_str());
    unload();
    return;
  }
  void* data = nullptr;
  if (succeeded(m_vertex_buffer->lock(0, m_vertex_bytes->size, &data, Lock::NoSysLock))) {
    std::memcpy(data, m_vertex_bytes->data.get(), m_vertex_bytes->size);
    m_vertex_buffer->unlock();
  }
  if (succeeded(m_index_buffer->lock(0, m_index_bytes->size, &data, Lock::NoSysLock))) {
    std::memcpy(data, m_index_bytes->data.get(), m_index_bytes->size);
    m_index_buffer->unlock();
  }
}

// These emit the members defined here for the four vertex formats that createMeshFromBytes builds.
template class cMesh<MeshFormat::Normal>;
template class cMesh<MeshFormat::Textured>;
template class cMesh<MeshFormat::NormalTextured>;
template class cMesh<MeshFormat::Skinned>;

cAniMesh<MeshFormat::Skinned>::cAniMesh(const String&, const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = load(bytes, size);
  // One record per vertex, handed out by getSkinnedVertex.
  m_records.assign(m_vertex_count, {});
  // `at` is just past the index data's closing magic, where the bone count follows.
  need(size, at + 4);
  const UInt bones = readU32(bytes + at);
  at += 4;
  // The bones and the last magic must all be present before any is kept.
  need(size, at + 64ull * bones + 4);
  within(bones, kMaxBones, kTooManyBones);
  m_bones.reserve(bones);
  // Each bone is a 64-byte matrix: with 3 bones, need asked for at + 196 bytes once `at` stood
  // past the count.
  for (UInt i = 0; i < bones; ++i, at += 64) m_bones.push_back(MeshBytes::readMatrix(bytes + at));
  expectMagic(bytes, at);
}

// Null for an index at or past the vertex count.
std::uint8_t* cAniMesh<MeshFormat::Skinned>::getSkinnedVertex(UInt i) {
  return i < m_records.size() ? m_records[i].data() : nullptr;
}

// The magic and length are checked before the format word at offset 4 is read. A bad magic throws
// a String naming the file; other refusals throw the const char* texts. The caller owns the
// returned mesh.
iMesh* createMeshFromBytes(const String& name, const std::uint8_t* bytes, std::size_t size) {
  if (size < 4 || readU32(bytes) != kMeshMagic) throw String("Invalid mesh format. File:") + name;
  if (size < 8) throw kTruncated;
  switch (readU32(bytes + 4)) {
    case MeshFormat::Normal: return new cMesh<MeshFormat::Normal>(name, bytes, size);
    case MeshFormat::Textured: return new cMesh<MeshFormat::Textured>(name, bytes, size);
    case MeshFormat::NormalTextured: return new cMesh<MeshFormat::NormalTextured>(name, bytes, size);
    case MeshFormat::Skinned: return new cAniMesh<MeshFormat::Skinned>(name, bytes, size);
    default: throw String("Undefined vertex format. Resource:") + name;
  }
}

iMesh* createMesh(const String& name) {
  std::vector<std::uint8_t> bytes;
  // meshContentBytes gives the bound handed to the reader; a file reported larger than it is
  // refused below.
  const FileBytes read = readFileBytesWithin(name, bytes, meshContentBytes);
  try {
    if (read == FileBytes::larger) throw kLargerThanItsMesh;
    if (read == FileBytes::unreadable) throw String("Invalid mesh format. File:") + name;
    return createMeshFromBytes(name, bytes.data(), bytes.size());
  } catch (const char* text) {
    logMessage("(EE) The mesh \"%s\" is refused: %s.", name.c_str(), text);
    throw;
  } catch (const String& text) {
    logMessage("(EE) %s", text.c_str());
    throw;
  }
}

}  // namespace Engine
