// Textures, fonts and atlases through the file manager and the resource cache.
#include <zlib.h>

#include <array>
#include <fstream>
#include <set>

#include "core/cstring.h"
#include "files/file_bytes.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "resource/font.h"
#include "resource/hold_budget.h"
#include "resource/shader.h"
#include "resource/texture.h"
#include "budget_limit.h"
#include "resource_fixture.h"
#include "test_images.h"
#include "test_support.h"

namespace GraphicsTest {
namespace {

class ResourceTest : public ResourceFixture {
 protected:
  void SetUp() override { prepare("graphics_test"); }
};

TEST_F(ResourceTest, TextureLoadsAtItsImageSizeAndCountsItsMemory) {
  write("gfx/button.png", TestSupport::solidPng(100, 60));
  open();
  Engine::cTexture* t = m_resources->getTexture("Gfx/Button.PNG");
  ASSERT_NE(t->getTexture(), nullptr);
  EXPECT_EQ(t->getName(), "gfx/button.png");
  EXPECT_EQ(t->getImageSize()[0], 100u);
  EXPECT_EQ(t->getTextureSize()[1], 60u);
  EXPECT_FLOAT_EQ(t->getUVScale()[0], 1.0f);
  EXPECT_FLOAT_EQ(t->getHalfTexel()[0], 0.005f);
  EXPECT_EQ(m_graphics->getTextureMemory(), 100u * 60u * 4u);
  t->unload();
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
  t->reload();
  EXPECT_EQ(m_graphics->getTextureMemory(), 100u * 60u * 4u);
  EXPECT_EQ(m_resources->getTexture("gfx/button.png"), t);
  EXPECT_EQ(t->getRefCount(), 2);
}

TEST_F(ResourceTest, MissingTextureIsEmptyAndCountsNothing) {
  open();
  Engine::cTexture* t = m_resources->getTexture("gfx/none.png");
  EXPECT_EQ(t->getTexture(), nullptr);
  EXPECT_EQ(t->getTextureSize()[0], 0u);
  EXPECT_FLOAT_EQ(t->getUVScale()[1], 1.0f);
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
}

// More than the 16 MiB a file may hold beyond what its content can need.
constexpr std::uint32_t kPadding = (16u << 20) + 4321;

// `before`, a chunk of `type` with kPadding bytes of data, then `after`;
// the padding is a hole in the file, which takes no room on the disk.
void writePadded(const std::string& path, const std::string& before, const char* type, const std::string& after) {
  TestSupport::writeFile(path, "");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << before << TestSupport::be32(kPadding) << type;
  // A seek alone past the end makes no file longer.
  out.seekp(static_cast<std::streamoff>(kPadding) + 4 - (after.empty() ? 1 : 0), std::ios::cur);
  out << (after.empty() ? std::string(1, '\0') : after);
}

std::string pngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// A 4 x 4 picture's file without its signature and last chunk: from its
// header to its data.
std::string pictureBody(const std::string& png) { return png.substr(8, png.size() - 8 - 12); }

// A picture that does not decode gives an empty texture, as a missing file
// does. The log names the file (and its pack) with the decoder's text once,
// after the decoder's line on what the file is not, and the file is not
// decoded again in this run: not for the name's next user, nor on reload,
// nor after the texture was deleted, nor once a good picture lies there. A
// good picture of another name loads. A file larger than its picture can
// need (a few bytes of picture and more than 16 MiB of chunks no decoder
// reads, or bytes after its end) is refused that way before it is read:
// only its headers are.
TEST_F(ResourceTest, ABrokenPictureIsLoggedOnceAndStaysEmptyForTheRun) {
  write("gfx/broken.png", "not a png");
  write("gfx/empty.png", "");
  write("gfx/good.png", TestSupport::solidPng(4, 4));
  FilesTest::writePack(m_folders.data + "art.pack", {{"gfx/packed.png", "not a png either"}});
  const std::string& mine = m_folders.writable;
  const std::string picture = pictureBody(TestSupport::solidPng(4, 4));
  const std::string png_end = TestSupport::chunk("IEND");
  const std::string mng = TestSupport::mngOf(TestSupport::mngHeader(4, 4) + TestSupport::embeddedImage(4, 4));
  const std::string jng = TestSupport::chunk(
      "JHDR", TestSupport::be32(4) + TestSupport::be32(4) + std::string("\x0a\x08\x08\x00\x00\x00\x00\x00", 8));
  writePadded(mine + "gfx/mng_chunks.png", mng.substr(0, mng.size() - 12), "prVt", mng.substr(mng.size() - 12));
  writePadded(mine + "gfx/png_chunks.png", pngSignature() + picture.substr(0, 25), "prVt",
              picture.substr(25) + png_end);
  writePadded(mine + "gfx/png_data.png", pngSignature() + picture.substr(0, 25), "IDAT", png_end);
  writePadded(mine + "gfx/png_after.png", pngSignature() + picture + png_end, "prVt", "");
  writePadded(mine + "gfx/jng_chunks.png", std::string("\x8bJNG\r\n\x1a\n", 8) + jng, "prVt", png_end);
  writePadded(mine + "gfx/raw_after.png", "RAW" + std::string("\x00\x04\x00\x04\x00", 5) + std::string(64, '\xff'),
              "xxxx", "");
  writePadded(mine + "gfx/no_picture.png", "\xff\xd8\xff\xe0", "xxxx", "");
  std::string padded_mng = mng;
  padded_mng.insert(padded_mng.size() - 12, TestSupport::chunk("prVt", std::string(kPadding, '\0')));
  FilesTest::writePack(mine + "art.pack", {{"gfx/packed_mng.png", padded_mng, true}});
  open();
  const std::string not_a_picture = "Error mng_read.";
  const std::string too_large = "Image file larger than its picture can need.";
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"gfx/broken.png", "Texture '" + m_folders.data + "gfx/broken.png': " + not_a_picture},
      {"gfx/empty.png", "Texture '" + m_folders.data + "gfx/empty.png': " + not_a_picture},
      {"gfx/packed.png", "Texture 'gfx/packed.png' in the pack '" + m_folders.data + "art.pack': " + not_a_picture},
      {"gfx/mng_chunks.png", "Texture '" + mine + "gfx/mng_chunks.png': " + too_large},
      {"gfx/png_chunks.png", "Texture '" + mine + "gfx/png_chunks.png': " + too_large},
      {"gfx/png_data.png", "Texture '" + mine + "gfx/png_data.png': " + too_large},
      {"gfx/png_after.png", "Texture '" + mine + "gfx/png_after.png': " + too_large},
      {"gfx/jng_chunks.png", "Texture '" + mine + "gfx/jng_chunks.png': " + too_large},
      {"gfx/raw_after.png", "Texture '" + mine + "gfx/raw_after.png': " + too_large},
      {"gfx/no_picture.png", "Texture '" + mine + "gfx/no_picture.png': " + too_large},
      {"gfx/packed_mng.png", "Texture 'gfx/packed_mng.png' in the pack '" + mine + "art.pack': " + too_large},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read_before = Engine::LoadProfiler::m_read_bytes;
    ::testing::internal::CaptureStderr();
    Engine::cTexture* texture = nullptr;
    for (Int use = 0; use < 3; ++use) {
      texture = m_resources->getTexture(c.name);
      EXPECT_EQ(texture->getTexture(), nullptr);
      EXPECT_EQ(texture->getTextureSize()[0], 0u);
      EXPECT_FLOAT_EQ(texture->getUVScale()[0], 1.0f);
    }
    texture->reload();
    EXPECT_EQ(texture->getTexture(), nullptr);
    // As its last holder does: the manager forgets it.
    delete texture;
    EXPECT_EQ(m_resources->getTexture(c.name)->getTexture(), nullptr);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // A file refused for its size is not decoded, so the decoder says
    // nothing of what it is.
    const Bool decoded = c.line.find(too_large) == std::string::npos;
    const std::string what = decoded ? "(EE) Not a picture the game reads (PNG, JNG, MNG or RAW).\n" : "";
    const std::string lines = what + "(EE) " + c.line + " It stays empty for the rest of the run.\n";
    const std::size_t first = logged.find(lines);
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find(c.line, first + lines.size()), std::string::npos) << "logged twice:\n" << logged;
    if (decoded) {
      EXPECT_EQ(logged.find(what, first + what.size()), std::string::npos) << "logged twice:\n" << logged;
    }
    // Its headers at most, in the reader's pieces of 64 KiB.
    EXPECT_LT(Engine::LoadProfiler::m_read_bytes - read_before, 1u << 20);
  }
  write("gfx/broken.png", TestSupport::solidPng(4, 4));
  EXPECT_EQ(m_resources->getTexture("gfx/broken.png")->getTexture(), nullptr);
  EXPECT_NE(m_resources->getTexture("gfx/good.png")->getTexture(), nullptr);
  EXPECT_EQ(m_graphics->getTextureMemory(), 4u * 4u * 4u);
}

// A picture file larger than 16 MiB whose header can need all of it (a
// 2100 x 2100 picture whose image data are stored, not compressed) loads.
TEST_F(ResourceTest, APictureLargerThanTheSlackLoadsWhenItsHeaderNeedsIt) {
  const unsigned side = 2100;
  const std::string png = TestSupport::storedPng(side);
  ASSERT_GT(png.size(), std::size_t{16} << 20);
  TestSupport::writeFile(m_folders.writable + "gfx/large.png", png);
  open();
  Engine::cTexture* texture = m_resources->getTexture("gfx/large.png");
  ASSERT_NE(texture->getTexture(), nullptr);
  EXPECT_EQ(texture->getImageSize()[0], side);
  EXPECT_EQ(texture->getImageSize()[1], side);
}

// A JNG whose JPEG keeps a full EXIF block in its one JDAT chunk, as an
// image tool writes a JNG of a camera's picture, loads as any picture does,
// loose in the writable folder and from a writable pack, and nothing is
// logged: libmng crashed the game on it at every start.
TEST_F(ResourceTest, AJngHoldingAFullExifBlockLoads) {
  TestSupport::JpegShape photo;
  photo.width = 48;
  photo.height = 32;
  photo.bands = {{0x20, 0x80, 0xE0}};
  photo.markers = {{0xE1, TestSupport::fullExifBlock()}};
  const std::string jng = TestSupport::jngInOneChunk(photo);
  TestSupport::writeFile(m_folders.writable + "gfx/photo.png", jng);
  FilesTest::writePack(m_folders.writable + "photos.pack", {{"gfx/packed_photo.png", jng}});
  open();
  ASSERT_TRUE(kLogToStderr);
  ::testing::internal::CaptureStderr();
  for (const char* name : {"gfx/photo.png", "gfx/packed_photo.png"}) {
    SCOPED_TRACE(name);
    Engine::cTexture* texture = m_resources->getTexture(name);
    ASSERT_NE(texture->getTexture(), nullptr);
    EXPECT_EQ(texture->getImageSize()[0], photo.width);
    EXPECT_EQ(texture->getImageSize()[1], photo.height);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A pack entry whose compressed data is damaged reads short: the loaders
// refuse it instead of taking what was read.
TEST_F(ResourceTest, ADamagedPackEntryIsReportedAndRefused) {
  // Text deflates to a long stream; bytes in its middle are broken.
  std::string text;
  for (int i = 0; text.size() < 60000; ++i) text += "line " + std::to_string(i * 7919 % 10007) + "\n";
  FilesTest::writePack(m_folders.data + "art.pack", {{"gfx/damaged.png", text}});
  std::string pack = TestSupport::readFile(m_folders.data + "art.pack");
  ASSERT_GT(pack.size(), 4000u);
  for (std::size_t i = 2000; i < 2100; ++i) pack[i] = static_cast<char>(pack[i] ^ 0x5A);
  TestSupport::writeFile(m_folders.data + "art.pack", pack);
  open();
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(Engine::readFileBytes("gfx/damaged.png", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(lastErrorText().find("gfx/damaged.png' in the '" + m_folders.data + "art.pack' pack"), String::npos)
      << lastErrorText();
}

TEST_F(ResourceTest, WrappedTextureIsNotCounted) {
  open();
  Platform::Gfx::cDeviceTexture* device_texture = nullptr;
  m_graphics->m_device->createTexture(4, 4, 1, 0, Platform::Gfx::Format::A8R8G8B8, Platform::Gfx::Pool::Managed,
                                      &device_texture);
  {
    Engine::cTexture wrapped(device_texture);
    EXPECT_EQ(wrapped.getName(), "");
    EXPECT_EQ(wrapped.getTextureSize()[0], 0u);
    EXPECT_FALSE(wrapped.isAtlas());
  }
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
}

std::string fontBytes(const std::vector<std::array<UInt16, 3>>& ranges, UInt glyphs, Int cut = 0) {
  std::string b = "tnof";
  auto u32 = [&](UInt v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](UInt16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
  u32(static_cast<UInt>(ranges.size()));
  for (const auto& r : ranges) {
    u16(r[0]);
    u16(r[1]);
    u16(r[2]);
  }
  u32(glyphs);
  for (UInt g = 0; g < glyphs; ++g)
    for (Int i = 0; i < 5; ++i) {
      const Float f = static_cast<Float>(g) + i * 0.1f;
      b.append(reinterpret_cast<const char*>(&f), 4);
    }
  b.resize(b.size() - cut);
  return b;
}

TEST_F(ResourceTest, FontLooksUpGlyphsByRange) {
  write("fonts/a.fnt", fontBytes({{32, 126, 0}, {160, 255, 95}}, 191));
  write("fonts/empty.fnt", fontBytes({}, 0));
  write("fonts/short.fnt", fontBytes({{32, 126, 0}}, 95, 1));
  write("fonts/beyond.fnt", fontBytes({{32, 126, 0}, {160, 255, 95}}, 100));
  write("fonts/bad.fnt", "font" + std::string(8, '\0'));
  write("fonts/padded.fnt", fontBytes({{32, 126, 0}}, 95) + std::string((16u << 20) + 1, '\0'));
  write("fonts/over.fnt", fontBytes({{32, 126, 0}, {160, 255, 95}}, 191));
  open();
  const Engine::cHoldBudget::Bytes held = Engine::cHoldBudget::instance().held();
  Engine::cFont* font = m_resources->getFont("fonts/a.fnt");
  // Its tables are charged while it is held.
  EXPECT_GE(Engine::cHoldBudget::instance().held(), held + 191 * sizeof(Engine::FontGlyph));
  Engine::FontGlyph glyph;
  ASSERT_TRUE(font->getGlyph(161, &glyph));
  EXPECT_FLOAT_EQ(glyph.left, 96.0f);
  EXPECT_FALSE(font->hasGlyph(127));
  EXPECT_TRUE(font->hasGlyph(32));
  EXPECT_FALSE(m_resources->getFont("fonts/empty.fnt")->hasGlyph(65));
  Engine::cFont* beyond = m_resources->getFont("fonts/beyond.fnt");
  EXPECT_TRUE(beyond->getGlyph(164, &glyph));
  EXPECT_FALSE(beyond->getGlyph(165, &glyph));
  // A font file more than 16 MiB larger than its ranges and glyphs need is
  // not read, nor one whose tables would pass the budget of what the game
  // holds (the last, left without room); the log says why.
  ::testing::internal::CaptureStderr();
  for (const char* name :
       {"fonts/bad.fnt", "fonts/short.fnt", "fonts/missing.fnt", "fonts/padded.fnt", "fonts/over.fnt"}) {
    const TestSupport::BudgetLimit full(String(name) == "fonts/over.fnt" ? Engine::cHoldBudget::instance().held()
                                                                          : Engine::cHoldBudget::instance().limit());
    const auto read_before = Engine::LoadProfiler::m_read_bytes;
    try {
      m_resources->getFont(name);
      ADD_FAILURE() << name;
    } catch (const String& error) {
      EXPECT_EQ(error, "Specified resourse (" + String(name) + ") is not font.");
    }
    EXPECT_LT(Engine::LoadProfiler::m_read_bytes - read_before, 1u << 20) << name;
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("(EE) Font 'fonts/padded.fnt' is larger than a font can need; it is not read.\n"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("(WW) 'fonts/over.fnt' is not loaded: its "), std::string::npos) << logged;
}

TEST_F(ResourceTest, GeneratedDataSetFontLoads) {
  const std::string fnt = TestSupport::readFile(TestSupport::binDir() + "/data/fonts/sans16.fnt");
  ASSERT_FALSE(fnt.empty()) << "the font tool's output is missing";
  write("fonts/sans16.fnt", fnt);
  write("fonts/sans16.png", TestSupport::readFile(TestSupport::binDir() + "/data/fonts/sans16.png"));
  open();
  Engine::cFont* font = m_resources->getFont("fonts/sans16.fnt");
  Engine::FontGlyph a, b;
  ASSERT_TRUE(font->getGlyph('A', &a));
  ASSERT_TRUE(font->getGlyph('b', &b));
  EXPECT_GT(a.right, a.left);
  EXPECT_GT(a.top, a.bottom);
  EXPECT_GT(a.advance, 0.0f);
  Engine::cTexture* texture = m_resources->getTexture("fonts/sans16.png");
  EXPECT_NE(texture->getTexture(), nullptr);
}

TEST_F(ResourceTest, ShaderUnloadAndReloadGiveANewHandle) {
  const UInt code[] = {0xFFFE0101u, 0x0000FFFFu};
  write("shaders/a.vsh", std::string(reinterpret_cast<const char*>(code), sizeof(code)));
  open();
  Engine::cShader* shader = m_resources->getVertexShader("shaders/a.vsh");
  const UInt first = shader->getHandle();
  EXPECT_NE(first, 0u);
  shader->unload();
  EXPECT_EQ(shader->getHandle(), 0u);
  shader->reload();
  EXPECT_NE(shader->getHandle(), 0u);
  EXPECT_NE(shader->getHandle(), first);
}

// A compiled shader is a few KiB: a file past 1 MiB is refused by its size,
// unread, named in the log, and leaves the shader empty.
TEST_F(ResourceTest, ShaderFilesLargerThanAShaderCanBeAreRefused) {
  const std::string end_token("\xFF\xFF\x00\x00", 4);
  const std::string most = std::string((1u << 20) - 4, '\0') + end_token;
  write("shaders/most.vsh", most);
  write("shaders/over.vsh", most + end_token);
  write("shaders/huge.vsh", std::string(17u << 20, '\0') + end_token);
  open();
  EXPECT_EQ(m_resources->getVertexShader("shaders/most.vsh")->getByteCode()->size, 1u << 20);
  ::testing::internal::CaptureStderr();
  for (const char* name : {"shaders/over.vsh", "shaders/huge.vsh"}) {
    const UInt read_before = Engine::LoadProfiler::m_read_bytes;
    Engine::cShader* shader = m_resources->getVertexShader(name);
    EXPECT_EQ(shader->getByteCode(), nullptr) << name;
    EXPECT_EQ(shader->getHandle(), 0u) << name;
    EXPECT_EQ(Engine::LoadProfiler::m_read_bytes - read_before, 0u);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  for (const char* name : {"shaders/over.vsh", "shaders/huge.vsh"})
    EXPECT_NE(logged.find("(EE) The vertex shader \"" + String(name) +
                          "\" is refused: the file is larger than a shader can be.\n"),
              std::string::npos)
        << logged;
}

TEST_F(ResourceTest, AtlasesResolveSubTexturesToTheirAtlas) {
  write("atlases.xml",
        "<Atlases><A><Path>GFX\\One.png</Path><Map>maps/one.xml</Map></A>"
        "<A><Path>gfx/two.png</Path><Map>maps/two.xml</Map></A>"
        "<A><Path>sub/loop</Path><Map>maps/loop.xml</Map></A></Atlases>");
  write("maps/one.xml",
        "<Map><S><Name>Icons\\Star</Name><Pos>4,8</Pos><Size>16,16</Size></S>"
        "<S><Name>icons/moon</Name></S>"
        "<S><Name>icons/sun</Name><Pos></Pos></S></Map>");
  write("maps/two.xml", "<Map><S><Name>icons/star</Name><Pos>1,1</Pos><Size>2,2</Size></S></Map>");
  write("maps/loop.xml", "<Map><S><Name>sub/loop</Name><Pos>0,0</Pos><Size>1,1</Size></S></Map>");
  write("gfx/one.png", TestSupport::solidPng(32, 32));
  write("gfx/two.png", TestSupport::solidPng(8, 8));
  open();
  EXPECT_TRUE(m_resources->isSubTexture("ICONS/STAR"));
  EXPECT_FALSE(m_resources->isSubTexture("icons\\star"));
  const Engine::SubTextureInfo& star = m_resources->getSubTextureInfo("icons/star");
  EXPECT_EQ(star.atlasIndex, 0);
  EXPECT_EQ(star.position, Vector2(4, 8));
  const Engine::SubTextureInfo& moon = m_resources->getSubTextureInfo("icons/moon");
  EXPECT_EQ(moon.position, Vector2(4, 8));
  EXPECT_EQ(moon.size, Vector2(16, 16));
  EXPECT_EQ(m_resources->getSubTextureInfo("icons/sun").position, Vector2(0, 0));
  EXPECT_TRUE(m_resources->isAtlasName("gfx/one.png"));
  EXPECT_FALSE(m_resources->isAtlasName("GFX/ONE.PNG"));

  Engine::cTexture* atlas = m_resources->getTexture("icons/star");
  EXPECT_EQ(atlas->getName(), "gfx/one.png");
  EXPECT_TRUE(m_resources->isAtlasTexture(atlas));
  EXPECT_FALSE(m_resources->isSubTextureResource(atlas));
  EXPECT_EQ(m_resources->getTexture("icons/moon"), atlas);
  EXPECT_EQ(atlas->getRefCount(), 2);
  // An atlas named like one of its own sub-textures loads as a plain texture.
  Engine::cTexture* loop = m_resources->getTexture("sub/loop");
  EXPECT_EQ(loop->getName(), "sub/loop");
}

TEST_F(ResourceTest, WithoutAtlasesNothingIsASubTexture) {
  write("gfx/a.png", TestSupport::solidPng(2, 2));
  open();
  EXPECT_FALSE(m_resources->isSubTexture("gfx/a.png"));
  EXPECT_FALSE(m_resources->getTexture("gfx/a.png")->isAtlas());
}

}  // namespace
}  // namespace GraphicsTest
