// A mesh file from untrusted bytes: the factory either refuses it with one of
// its texts or makes a mesh whose every count matches the bytes it holds;
// cut to what its header says it can need, it makes the same mesh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "content_cut.h"
#include "resource/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Engine::iMesh> mesh;
  try {
    mesh.reset(Engine::createMeshFromBytes("fuzz.mesh", data, size));
  } catch (const char*) {
    return 0;
  } catch (const String&) {
    return 0;
  }
  const UInt stride = mesh->getVertexStride();
  if (static_cast<std::uint64_t>(mesh->getVertexCount()) * stride > size) std::abort();
  if (6ull * mesh->getTriangleCount() > size) std::abort();
  if (const std::vector<Matrix4>* bones = mesh->getBoneMatrices()) {
    if (bones->size() * 64 > size) std::abort();
    if (mesh->getVertexCount() > 0 && !mesh->getSkinnedVertex(mesh->getVertexCount() - 1)) std::abort();
    if (mesh->getSkinnedVertex(mesh->getVertexCount())) std::abort();
  }
  const std::size_t cut = FuzzSupport::contentCut(data, size, Engine::meshContentBytes);
  try {
    const std::unique_ptr<Engine::iMesh> same(Engine::createMeshFromBytes("cut.mesh", data, cut));
    if (same->getVertexCount() != mesh->getVertexCount() || same->getTriangleCount() != mesh->getTriangleCount())
      std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
