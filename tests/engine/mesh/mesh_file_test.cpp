// Mesh files: the four vertex formats, the checks of every block against the
// bytes present, and meshes through the resource cache.
#include <cstdlib>
#include <functional>

#include "log/loadprofiler.h"
#include "mesh_fixture.h"

namespace MeshTest {
namespace {

using Engine::MeshFormat::Normal;
using Engine::MeshFormat::NormalTextured;
using Engine::MeshFormat::Skinned;
using Engine::MeshFormat::Textured;

// This makes zero bytes for vertex blocks whose contents the tests ignore.
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// The narrow or String text a reader throws, "" when it accepts.
std::string refusal(const std::string& bytes, const String& name = "m.mesh") {
  try {
    // An accepted mesh is freed at once by unique_ptr, and only the throw matters.
    std::unique_ptr<Engine::iMesh> mesh(
        Engine::createMeshFromBytes(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return "";
  } catch (const char* text) {
    return text;
  } catch (const String& text) {
    return text;
  }
}

std::unique_ptr<Engine::iMesh> load(const std::string& bytes, const String& name = "m.mesh") {
  // Unlike refusal, any throw here reaches the test and fails it.
  return std::unique_ptr<Engine::iMesh>(
      Engine::createMeshFromBytes(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string skinnedTriangle(const std::vector<Matrix4>& bones) {
  Bytes v;
  // The first vertex is on bone 0 and the other two are on bone 1. The index count is 3 and the
  // bones follow the final magic.
  skinnedVertex(v, 0, 0, 0, 0);
  skinnedVertex(v, 1, 0, 0, 1);
  skinnedVertex(v, 0, 1, 0, 1);
  return meshFile(Skinned, 3, v.str(), {0, 1, 2}, 3, bones);
}

TEST(MeshFile, EachFormatPicksItsClassAndStride) {
  const struct {
    UInt format;
    UInt stride;
  } cases[] = {{Normal, 24}, {Textured, 20}, {NormalTextured, 32}, {Skinned, 48}};
  for (const auto& c : cases) {
    // Two zeroed vertices and indices {0, 1, 1} make one triangle.
    const std::string file = meshFile(c.format, 2, zeros(2 * c.stride), {0, 1, 1}, 3);
    const auto mesh = load(file);
    EXPECT_EQ(*mesh->getFVF(), c.format);
    EXPECT_EQ(mesh->getVertexStride(), c.stride);
    EXPECT_EQ(mesh->getVertexCount(), 2u);
    EXPECT_EQ(mesh->getTriangleCount(), 1u);
    EXPECT_EQ(mesh->getType(), Engine::RT_MESH);
    // Only the skinned class has a bone list.
    EXPECT_EQ(mesh->getBoneMatrices() != nullptr, c.format == Skinned) << c.format;
  }
}

TEST(MeshFile, EmptyMeshPassesEveryCheckAndHasNoBuffers) {
  // No vertices and no indices still pass every magic check, and no buffers are made.
  const auto mesh = load(meshFile(Normal, 0, "", {}, 0));
  EXPECT_EQ(mesh->getVertexCount(), 0u);
  EXPECT_EQ(mesh->getTriangleCount(), 0u);
  EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
  EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
  EXPECT_EQ(mesh->getName(), "m.mesh");
}

TEST(MeshFile, IndexCountNotAMultipleOfThreeKeepsWholeTriangles) {
  // I = 7: two triangles, and the magic follows the sixth index.
  const auto mesh = load(meshFile(Textured, 3, zeros(60), {0, 1, 2, 2, 1, 0}, 7));
  EXPECT_EQ(mesh->getTriangleCount(), 2u);
  // The static_cast relies on the Textured format picking this class, as
  // EachFormatPicksItsClassAndStride checks.
  auto* textured = static_cast<Engine::cMesh<Textured>*>(mesh.get());
  EXPECT_EQ(textured->getIndexBytes()->size, 12u);
  EXPECT_EQ(textured->getVertexBytes()->size, 60u);
}

TEST(MeshFile, SkinnedMeshKeepsItsBonesAndNoName) {
  Matrix4 second;
  second.makeTranslation(Vector3(1.0f, 2.0f, 3.0f));
  const auto mesh = load(skinnedTriangle({Matrix4(), second}));
  // The skinned mesh reports an empty name although it was read as "m.mesh".
  EXPECT_EQ(mesh->getName(), "");
  ASSERT_EQ(mesh->getBoneMatrices()->size(), 2u);
  EXPECT_EQ((*mesh->getBoneMatrices())[1], second);
  ASSERT_NE(mesh->getSkinnedVertex(2), nullptr);
  EXPECT_EQ(mesh->getSkinnedVertex(2)[31], 0);
  // The mesh has three vertices, so index 3 gives null.
  EXPECT_EQ(mesh->getSkinnedVertex(3), nullptr);
  const auto no_bones = load(skinnedTriangle({}));
  // A bone count of 0 still gives a list, just an empty one.
  EXPECT_TRUE(no_bones->getBoneMatrices()->empty());
}

TEST(MeshFile, BadFilesAreRefusedWithTheirTexts) {
  const std::string good = meshFile(Normal, 1, zeros(24), {0, 0, 0}, 3);
  // The header is magic, format, vertex count, index count and magic: 20 bytes. Offset 16 is the
  // second magic, 20 + 24 is the magic after the one vertex, and the last byte belongs to the
  // closing magic.
  std::string bad_start = good, bad_second = good, bad_after_vertices = good, bad_last = good;
  bad_start[0] = 'x';
  bad_second[16] = 'x';
  bad_after_vertices[20 + 24] = 'x';
  bad_last[good.size() - 1] = 'x';
  std::string format_142 = good;
  format_142[4] = 0x42;
  // Bytes 4 and 5 are the low bytes of the format field, so it reads 0x142.
  format_142[5] = 0x01;
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", "Invalid mesh format. File:m.mesh"},
      {"tov", "Invalid mesh format. File:m.mesh"},
      {bad_start, "Invalid mesh format. File:m.mesh"},
      {"tovk", "Unexpected end of source"},
      {format_142, "Undefined vertex format. Resource:m.mesh"},
      {bad_second, "Invalid resource format"},
      {bad_after_vertices, "Invalid resource format"},
      {bad_last, "Invalid resource format"},
      {good.substr(0, 30), "Unexpected end of source"},  // cut inside the vertex block
      {good, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.text) << c.bytes.size();
}

TEST(MeshFile, EveryCutOfAFileIsRefusedWithoutReadingPastIt) {
  for (const std::string& file :
       {meshFile(NormalTextured, 3, zeros(96), {0, 1, 2}, 3), skinnedTriangle({Matrix4(), Matrix4()})}) {
    // Every prefix from 8 bytes up to one byte short fails at the same point with the same text,
    // whichever block the cut falls in.
    for (std::size_t cut = 8; cut < file.size(); ++cut) {
      // A copy of exactly `cut` bytes, so a read past it is caught by tools.
      const std::string part = file.substr(0, cut);
      EXPECT_EQ(refusal(part), "Unexpected end of source") << cut;
    }
    EXPECT_EQ(refusal(file), "");
  }
}

TEST(MeshFile, HugeCountsAreRefusedBeforeAnythingIsMade) {
  for (const UInt format : {Normal, Skinned}) {
    Bytes b;
    // Both counts are 0xFFFFFFFF with only 64 bytes after them. The reader must compare the counts
    // to the bytes left and refuse.
    b.magic().u32(format).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).magic().raw(zeros(64));
    EXPECT_EQ(refusal(b.str()), "Unexpected end of source") << format;
  }
  // A bone count far beyond the bytes left.
  std::string file = skinnedTriangle({});
  // An empty bone list ends with a 4-byte count and a 4-byte magic, so the count starts 8 bytes
  // from the end. Byte +3 is its high byte, so it reads 0x7F000000.
  const std::size_t bone_count_at = file.size() - 8;
  file[bone_count_at + 3] = 0x7F;
  EXPECT_EQ(refusal(file), "Unexpected end of source");
}

// The file holds every byte its counts ask for, but a mesh may hold no
// more vertices than 16-bit indices name, no more bones than a vertex names
// by byte, and a bounded number of triangles.
TEST(MeshFile, CountsPastWhatAMeshMayHoldAreRefused) {
  const auto normal = [](UInt vertices, UInt triangles) {
    // Every byte is present. 0x10000 vertices is the most that 16-bit indices 0..65535 can name,
    // 0x100000 triangles is allowed, and one more of each is refused.
    return meshFile(Normal, vertices, zeros(24u * vertices), std::vector<UInt16>(3u * triangles, 0), 3u * triangles);
  };
  Bytes v;
  skinnedVertex(v, 0, 0, 0, 0);
  const auto skinned = [&v](std::size_t bones) {
    // 256 bones pass, since a byte names 0..255, and 257 are refused.
    return meshFile(Skinned, 1, v.str(), {0, 0, 0}, 3, std::vector<Matrix4>(bones));
  };
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {normal(0x10000, 1), ""},
      {normal(0x10001, 1), "more vertices than 16-bit indices can name"},
      {normal(3, 0x100000), ""},
      {normal(3, 0x100001), "more triangles than a mesh may hold"},
      {skinned(256), ""},
      {skinned(257), "more bones than a vertex can name"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.text) << c.bytes.size();
}

class MeshResourceTest : public MeshFixture {};

TEST_F(MeshResourceTest, ResourceCacheSharesMeshesWithBuffersThatSurviveUnload) {
  Bytes v;
  // The three vertices have x 0, 1 and 2 and normal (0, 0, -1), 24 bytes each.
  for (Int i = 0; i < 3; ++i) v.f32(static_cast<Float>(i)).f32(0).f32(0).f32(0).f32(0).f32(-1.0f);
  write("meshes/tri.mesh", meshFile(Normal, 3, v.str(), {0, 1, 2}, 3));
  open();
  // The mixed-case name finds the lower-case file.
  Engine::iMesh* mesh = m_resources->getMesh("Meshes/Tri.MESH");
  ASSERT_NE(mesh->getVertexBuffer(), nullptr);
  ASSERT_NE(mesh->getIndexBuffer(), nullptr);
  EXPECT_EQ(mesh->getVertexBuffer()->size(), 72u);
  Float x2 = 0.0f;
  // Offset 48 = 2 * 24 is the third vertex's x.
  std::memcpy(&x2, mesh->getVertexBuffer()->data() + 48, 4);
  EXPECT_FLOAT_EQ(x2, 2.0f);
  EXPECT_EQ(m_resources->getResource("meshes/tri.mesh"), mesh);
  // The reference count reads 2 after getMesh and getResource.
  EXPECT_EQ(mesh->getRefCount(), 2);
  EXPECT_EQ(m_resources->getDeviceResourceCount(), 1u);
  m_resources->unloadAll();
  // The mesh object outlives unloadAll with no vertex buffer, and reloadAll fills it again. 6
  // bytes are three 16-bit indices.
  EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
  m_resources->reloadAll();
  ASSERT_NE(mesh->getVertexBuffer(), nullptr);
  EXPECT_EQ(mesh->getIndexBuffer()->size(), 6u);
  // Asking for the mesh as an animation throws.
  EXPECT_THROW(m_resources->getAnimation("meshes/tri.mesh"), const char*);
}

// A mesh or animation file more than 16 MiB larger than its counts can
// need is refused unread (its headers aside), the log naming it.
TEST_F(MeshResourceTest, FilesLargerThanTheirCountsCanNeedAreRefusedUnread) {
  Bytes v;
  for (Int i = 0; i < 3; ++i) v.f32(static_cast<Float>(i)).f32(0).f32(0).f32(0).f32(0).f32(-1.0f);
  // The padding is one byte past the 16 MiB allowance.
  const std::string padding((16u << 20) + 1, '\0');
  write("meshes/padded.mesh", meshFile(Normal, 3, v.str(), {0, 1, 2}, 3) + padding);
  write("meshes/padded.anim", animationFile(1.0f, {{-1, {{Matrix4(), 0.0f}}}}) + padding);
  // Counts far past what a mesh or an animation may hold, in files as large
  // as the largest one may need and 16 MiB more: refused from their headers.
  Bytes vertices, triangles, tracks, keys;
  vertices.magic().u32(Normal).u32(0x7FFFFFFFu).u32(3).magic().raw(zeros(24u * 0x10001 + 16) + padding);
  // Each payload is counted per item: 24 bytes a Normal vertex and 6 bytes a triangle.
  triangles.magic().u32(Normal).u32(0).u32(0xFFFFFFFFu).magic().magic().raw(zeros(6u * 0x100001 + 4) + padding);
  tracks.magic().u32(0xFFFFFFFFu).f32(1.0f).raw(zeros(12u * 0x401) + padding);
  // An empty track takes 12 bytes (key count, parent, magic), and a key takes 16 floats + time =
  // 68 bytes.
  keys.magic().u32(1).f32(1.0f).u32(0xFFFFFFFFu).i32(-1).raw(zeros(68u * 0x40001 + 4) + padding);
  write("meshes/vertices.mesh", vertices.str());
  write("meshes/triangles.mesh", triangles.str());
  write("meshes/tracks.anim", tracks.str());
  write("meshes/keys.anim", keys.str());
  open();
  // The log goes to stderr so CaptureStderr can catch the refusal line.
  ASSERT_EQ(setenv("ORVANTA_LOG", "stderr", 1), 0);
  const struct {
    const char* name;
    std::function<void()> load;
    const char* line;
  } cases[] = {
      {"mesh", [&] { m_resources->getMesh("meshes/padded.mesh"); },
       "(EE) The mesh \"meshes/padded.mesh\" is refused: the file is larger than its mesh can need.\n"},
      {"animation", [&] { m_resources->getAnimation("meshes/padded.anim"); },
       "(EE) The animation \"meshes/padded.anim\" is refused: the file is larger than its tracks can need.\n"},
      {"vertices", [&] { m_resources->getMesh("meshes/vertices.mesh"); },
       "(EE) The mesh \"meshes/vertices.mesh\" is refused: the file is larger than its mesh can need.\n"},
      {"triangles", [&] { m_resources->getMesh("meshes/triangles.mesh"); },
       "(EE) The mesh \"meshes/triangles.mesh\" is refused: the file is larger than its mesh can need.\n"},
      {"tracks", [&] { m_resources->getAnimation("meshes/tracks.anim"); },
       "(EE) The animation \"meshes/tracks.anim\" is refused: the file is larger than its tracks can need.\n"},
      {"keys", [&] { m_resources->getAnimation("meshes/keys.anim"); },
       "(EE) The animation \"meshes/keys.anim\" is refused: the file is larger than its tracks can need.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read_before = Engine::LoadProfiler::m_read_bytes;
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(c.load(), const char*);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(c.line), std::string::npos) << logged;
    // A read of under 1 MiB of these 16 MiB+ files shows the body was never read.
    EXPECT_LT(Engine::LoadProfiler::m_read_bytes - read_before, 1u << 20);
  }
}

TEST_F(MeshResourceTest, MissingOrBrokenMeshFilesAreRefusedByName) {
  // The short file throws a narrow text, while the missing file throws a String with the name
  // lower-cased.
  write("meshes/short.mesh", "tovk\x12");
  open();
  const std::size_t cached = m_resources->getNameCount();
  try {
    m_resources->getMesh("Meshes/None.mesh");
    FAIL();
  } catch (const String& text) {
    EXPECT_EQ(text, "Invalid mesh format. File:meshes/none.mesh");
  }
  EXPECT_THROW(m_resources->getMesh("meshes/short.mesh"), const char*);
  // The unchanged name count shows that neither failed lookup was cached.
  EXPECT_EQ(m_resources->getNameCount(), cached);
}

}  // namespace
}  // namespace MeshTest
