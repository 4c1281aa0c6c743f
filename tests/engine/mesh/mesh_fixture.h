#pragma once
// Mesh and animation files built in memory, and the graphics service on a
// hidden window with the file manager, resource cache and constants of a
// fresh data folder, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "graphics_fixture.h"
#include "math/matrix4.h"
#include "resource/mesh.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "settings/constants.h"
#include "test_support.h"

namespace MeshTest {

// Little-endian bytes of the engine's binary files.
class Bytes {
 public:
  Bytes& u32(UInt v) {
    for (Int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& i32(Int v) { return u32(static_cast<UInt>(v)); }
  Bytes& u16(UInt16 v) {
    m_bytes.push_back(static_cast<char>(v & 0xFF));
    m_bytes.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  Bytes& u8(std::uint8_t v) {
    m_bytes.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& f32(Float v) {
    UInt bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  Bytes& magic() { return u32(Engine::kMeshMagic); }
  Bytes& matrix(const Matrix4& m) {
    for (const Float e : m.m) f32(e);
    return *this;
  }
  Bytes& raw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
  }
  const std::string& str() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// A skinned vertex: position, three weights, four bone indices, normal, uv.
inline void skinnedVertex(Bytes& b, Float x, Float y, Float z, std::uint8_t bone) {
  b.f32(x).f32(y).f32(z).f32(1.0f).f32(0.0f).f32(0.0f);
  b.u8(bone).u8(0).u8(0).u8(0);
  b.f32(0.0f).f32(0.0f).f32(-1.0f).f32(0.0f).f32(0.0f);
}

// A mesh file: header, the vertex bytes (vertex_count of them), the indices
// with `index_count` in the header, and for the skinned format the bones.
inline std::string meshFile(UInt format, UInt vertex_count, const std::string& vertices,
                            const std::vector<UInt16>& indices, UInt index_count,
                            const std::vector<Matrix4>& bones = {}) {
  Bytes b;
  b.magic().u32(format).u32(vertex_count).u32(index_count).magic().raw(vertices).magic();
  for (const UInt16 i : indices) b.u16(i);
  b.magic();
  if (format == Engine::MeshFormat::Skinned) {
    b.u32(static_cast<UInt>(bones.size()));
    for (const Matrix4& m : bones) b.matrix(m);
    b.magic();
  }
  return b.str();
}

inline std::vector<UInt16> quadIndices(UInt16 first) {
  // Clockwise on screen (y down): drawn with back faces culled.
  return {first, static_cast<UInt16>(first + 1), static_cast<UInt16>(first + 2), static_cast<UInt16>(first + 2),
          static_cast<UInt16>(first + 1), static_cast<UInt16>(first + 3)};
}

struct AnimKey {
  Matrix4 matrix;
  Float time;
};
struct AnimTrack {
  Int parent;
  std::vector<AnimKey> keys;
};

inline std::string animationFile(Float duration, const std::vector<AnimTrack>& tracks) {
  Bytes b;
  b.magic().u32(static_cast<UInt>(tracks.size())).f32(duration);
  for (const AnimTrack& t : tracks) {
    b.u32(static_cast<UInt>(t.keys.size())).i32(t.parent);
    for (const AnimKey& k : t.keys) b.matrix(k.matrix).f32(k.time);
    b.magic();
  }
  return b.str();
}

inline Matrix4 translation(Float x, Float y, Float z = 0.0f) {
  Matrix4 m;
  return m.makeTranslation(Vector3(x, y, z));
}

class MeshFixture : public GraphicsTest::GraphicsFixture {
 protected:
  static constexpr Int kWidth = 128;
  static constexpr Int kHeight = 96;

  void SetUp() override {
    m_folders = FilesTest::makeFolders("mesh_test");
    display(1280, 1024, 1280, 984);
    settings(kWidth, kHeight, false);
  }
  void TearDown() override {
    m_textures.clear();
    m_constants.reset();
    m_resources.reset();
    GraphicsFixture::TearDown();
    m_files.reset();
  }
  void write(const std::string& name, const std::string& bytes) {
    TestSupport::writeFile(m_folders.data + name, bytes);
  }
  // Groups of constants as XML elements, e.g. "<lightConfig count=\"1\"/>".
  void constants(const std::string& groups) {
    write("sys/constants.xml",
          "<constants><game app_directory=\"mesh_test\" window_title=\"T\"/>" + groups + "</constants>");
  }
  Engine::cGraphics& open() {
    m_files = FilesTest::makeFileManager(m_folders);
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    return start();
  }

  // A texture of one colour, owned by the fixture.
  Engine::cTexture* solidTexture(UInt argb, UInt size = 4) {
    Platform::Gfx::cDeviceTexture* device_texture = nullptr;
    m_graphics->m_device->createTexture(size, size, 1, 0, Platform::Gfx::Format::A8R8G8B8,
                                        Platform::Gfx::Pool::Managed, &device_texture);
    Platform::Gfx::LockedRect locked;
    device_texture->lockRect(0, &locked, nullptr, 0);
    for (UInt i = 0; i < size * size; ++i) static_cast<UInt*>(locked.bits)[i] = argb;
    device_texture->unlockRect(0);
    m_textures.push_back(std::make_unique<Engine::cTexture>(device_texture));
    return m_textures.back().get();
  }

  static Engine::QuadDesc quad(Float left, Float top, Float right, Float bottom, UInt argb = 0xFFFFFFFFu) {
    Engine::QuadDesc q;
    const Float xy[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (Int i = 0; i < 4; ++i) q.corners[i] = {xy[i][0], xy[i][1], argb};
    return q;
  }

  // The back buffer as ARGB, read after endFrame.
  void readBack() {
    UInt w = 0, h = 0;
    m_graphics->m_device->readBackBuffer(m_pixels, w, h);
    m_pixels_width = w;
  }
  UInt pixel(Int x, Int y) const { return m_pixels[static_cast<std::size_t>(y) * m_pixels_width + x] & 0xFFFFFFu; }

  FilesTest::Folders m_folders;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::vector<std::unique_ptr<Engine::cTexture>> m_textures;
  std::vector<UInt> m_pixels;
  UInt m_pixels_width = 0;
};

}  // namespace MeshTest
