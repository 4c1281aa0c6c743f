// Particle atlases through the engine's files: sharing by file name, frames
// and their sizes, absent pictures and frames, missing and damaged files.
#include "common/pyrobitmapsfile.h"
#include "common/pyrobitmapsfileloader.h"
#include "budget_limit.h"
#include "particle_fixture.h"
#include "resource/hold_budget.h"
#include "system/gfxparticle_d3d8.h"

namespace ParticleTest {
namespace {

class PyroBitmapsFileLoader : public SystemTest::SystemFixture {
 protected:
  void startWith(const std::vector<std::pair<std::string, std::string>>& files, Int atlasBytes = kMaxAtlasBytes) {
    for (const auto& [name, bytes] : files) write(name, bytes);
    start();
    record().textureSource = m_graphics->getDevice();
    m_device = std::make_unique<PyroParticles::CGraphicsDevice_D3D8>(renderer(), 16);
    m_loader = std::make_unique<::PyroBitmapsFileLoader>(m_device.get(), atlasBytes);
  }
  void TearDown() override {
    m_loader.reset();
    m_device.reset();
    SystemFixture::TearDown();
  }
  std::unique_ptr<PyroParticles::CGraphicsDevice_D3D8> m_device;
  std::unique_ptr<::PyroBitmapsFileLoader> m_loader;
};

std::string atlasBytes(std::uint32_t width, std::uint32_t height, std::vector<BitmapsAtlasRect> rects,
                       std::vector<BitmapsAtlasEntry> entries) {
  BitmapsAtlas atlas;
  atlas.width = width;
  atlas.height = height;
  atlas.pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
  atlas.rects = std::move(rects);
  atlas.entries = std::move(entries);
  const std::vector<std::uint8_t> bytes = writeBitmapsAtlas(atlas);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(PyroBitmapsFileLoader, AFileIsReadOnceAndDeletedWithItsLastHolder) {
  startWith({{"particles/a.pba", atlasBytes(4, 4, {{0, 0, 1, 1}}, {{hashName("dot"), 0, 1}})}});
  IPyroBitmapsFile* first = m_loader->Load("particles/a.pba", "dot");
  IPyroBitmapsFile* second = m_loader->Load("particles/a.pba", "other");
  EXPECT_EQ(first, second);
  EXPECT_EQ(m_recorder->callsNamed("createTexture").size(), 1u);
  m_loader->Release(first);
  EXPECT_EQ(m_loader->getFileCount(), 1u);
  m_loader->Release(second);
  EXPECT_EQ(m_loader->getFileCount(), 0u);
}

TEST_F(PyroBitmapsFileLoader, FramesReportTheirRectangleAndPixelSize) {
  startWith({{"particles/a.pba",
              atlasBytes(512, 256, {{0.0f, 0.0f, 0.1f, 0.1f}, {0.25f, 0.5f, 0.5f, 0.75f}},
                         {{5, 0, 1}, {hashName("puff"), 0, 2}, {0x80000000u, 1, 1}})}});
  IPyroBitmapsFile* file = m_loader->Load("particles/a.pba", "puff");
  EXPECT_EQ(file->GetFrameCount("puff"), 2);
  int w = -1, h = -1;
  float u0 = -1, v0 = -1, u1 = -1, v1 = -1;
  EXPECT_NE(file->GetFrame("puff", 1, &w, &h, &u0, &v0, &u1, &v1), nullptr);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(u0, 0.25f);
  EXPECT_EQ(v1, 0.75f);
  w = h = -1;
  EXPECT_EQ(file->GetFrame("absent", 0, &w, &h, &u0, &v0, &u1, &v1), nullptr);
  EXPECT_EQ(file->GetFrame("puff", 2, &w, &h, &u0, &v0, &u1, &v1), nullptr);
  EXPECT_EQ(w, -1) << "outputs untouched";
  EXPECT_EQ(file->GetFrameCount("absent"), 0);
  m_loader->Release(file);
}

TEST_F(PyroBitmapsFileLoader, MissingAndDamagedFilesGiveAtlasesWithoutPictures) {
  const std::string whole = atlasBytes(4, 4, {{0, 0, 1, 1}}, {{hashName("dot"), 0, 1}});
  startWith({{"particles/cut.pba", whole.substr(0, whole.size() - 5)}});
  IPyroBitmapsFile* missing = m_loader->Load("particles/none.pba", "dot");
  IPyroBitmapsFile* cut = m_loader->Load("particles/cut.pba", "dot");
  EXPECT_TRUE(logged("(EE) Bitmaps atlas 'particles/none.pba' not found."));
  EXPECT_TRUE(logged("(EE) Corrupted bitmaps atlas 'particles/cut.pba': holds 59 pixel bytes for 64"));
  for (IPyroBitmapsFile* file : {missing, cut}) {
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetFrameCount("dot"), 0);
    m_loader->Release(file);
  }
  EXPECT_EQ(m_loader->getFileCount(), 0u);
  PyroBitmapsFile foreign("particles/a.pba", m_device.get());
  m_loader->Release(&foreign);
  m_loader->Release(nullptr);
}

// Every effect may name atlases of its own: the files a loader reads hold at
// most 64 MiB together (here, a seam makes that two atlases' worth), so that
// what the writable folder holds costs a start no more. A file read counts
// for good; one past the rest is not read and has no pictures, and one past
// the whole budget (4 GiB and a byte here) takes nothing of it.
TEST_F(PyroBitmapsFileLoader, TheAtlasFilesALoaderReadsShareOneBudget) {
  const std::string atlas = atlasBytes(4, 4, {{0, 0, 1, 1}}, {{hashName("dot"), 0, 1}});
  const Int size = static_cast<Int>(atlas.size());
  TestSupport::writeSparseFile(m_folders.data + "particles/huge.pba", (std::uint64_t{1} << 32) + 1);
  startWith({{"particles/a.pba", atlas}, {"particles/b.pba", atlas}, {"particles/c.pba", atlas}}, 2 * size);
  IPyroBitmapsFile* huge = m_loader->Load("particles/huge.pba", "dot");
  EXPECT_EQ(huge->GetFrameCount("dot"), 0);
  EXPECT_TRUE(m_log->saw("(EE) Bitmaps atlas 'particles/huge.pba' can't be read (4294967297 bytes)."));
  IPyroBitmapsFile* a = m_loader->Load("particles/a.pba", "dot");
  IPyroBitmapsFile* b = m_loader->Load("particles/b.pba", "dot");
  m_loader->Release(a);
  IPyroBitmapsFile* c = m_loader->Load("particles/c.pba", "dot");
  EXPECT_EQ(b->GetFrameCount("dot"), 1);
  EXPECT_EQ(c->GetFrameCount("dot"), 0);
  EXPECT_TRUE(m_log->saw("(EE) Bitmaps atlas 'particles/c.pba' can't be read (" + std::to_string(size) +
                         " bytes): with the atlases read before, more than 64 MiB."));
  EXPECT_EQ(m_recorder->callsNamed("createTexture").size(), 2u);
  m_loader->Release(b);
  m_loader->Release(c);
  m_loader->Release(huge);
}

// An atlas is charged its file's size and its 64 x 64 texture's bytes while
// it lives; one past the budget of what the game holds is not read, has no
// pictures and makes no texture.
TEST_F(PyroBitmapsFileLoader, AnAtlasPastTheBudgetIsNotReadAndOneReleasedGivesItsChargeBack) {
  const std::string atlas = atlasBytes(64, 64, {{0, 0, 1, 1}}, {{hashName("dot"), 0, 1}});
  startWith({{"particles/a.pba", atlas}, {"particles/b.pba", atlas}});
  const Engine::cHoldBudget& budget = Engine::cHoldBudget::instance();
  const Engine::cHoldBudget::Bytes held = budget.held();
  TestSupport::BudgetLimit limit(held + atlas.size() * 3 / 2 + 64 * 64 * 4);
  IPyroBitmapsFile* a = m_loader->Load("particles/a.pba", "dot");
  EXPECT_EQ(budget.held(), held + atlas.size() + 64 * 64 * 4);
  forgetLog();
  IPyroBitmapsFile* b = m_loader->Load("particles/b.pba", "dot");
  EXPECT_EQ(a->GetFrameCount("dot"), 1);
  EXPECT_EQ(b->GetFrameCount("dot"), 0);
  ASSERT_EQ(m_log->lines().size(), 1u);
  EXPECT_EQ(m_log->lines()[0].rfind("(WW) 'particles/b.pba' is not loaded: its " + std::to_string(atlas.size()), 0),
            0u);
  EXPECT_EQ(m_recorder->callsNamed("createTexture").size(), 1u);
  m_loader->Release(a);
  m_loader->Release(b);
  EXPECT_EQ(budget.held(), held);
}

}  // namespace
}  // namespace ParticleTest
