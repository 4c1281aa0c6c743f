// What textures and cached documents charge to the budget of what the game
// holds from its files, what is refused past it, and a load that runs out of
// memory.
#include <algorithm>
#include <string>
#include <vector>

#include "budget_limit.h"
#include "failing_allocation.h"
#include "log/loadprofiler.h"
#include "resource/font.h"
#include "resource/hold_budget.h"
#include "resource/texture.h"
#include "resource_fixture.h"
#include "test_fonts.h"
#include "test_images.h"
#include "test_support.h"
#include "xml/xml.h"

namespace GraphicsTest {
namespace {

using Engine::cHoldBudget;

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

const std::string kRefused = "is not loaded: its ";

class ResourceBudgetTest : public ResourceFixture {
 protected:
  void SetUp() override { prepare("resource_budget_test"); }
  static cHoldBudget::Bytes held() { return cHoldBudget::instance().held(); }
};

struct ManyPictures {
  const char* label;
  std::string (*picture)();
  // What each picture is charged (what it decodes) and what its texture
  // holds.
  cHoldBudget::Bytes charged;
  UInt texture;
  int pictures;
  int fitting;
  // Each picture broken in its last row (a filter byte past the four),
  // every chunk and check sum right: found broken only once decoded.
  bool broken;
};

class ManyPicturesTest : public ResourceBudgetTest, public ::testing::WithParamInterface<ManyPictures> {};

// The same picture, its last row's filter byte past the four there are.
std::string brokenInItsLastRow(unsigned side) {
  std::vector<std::uint8_t> filters(side, 0);
  filters.back() = 5;
  return TestSupport::filteredPng(side, side, 4, std::vector<std::uint8_t>(std::size_t{side} * side * 4, 0x80),
                                  filters);
}

// A layout naming many pictures, each within the picture bound: those that
// fit are decoded, every other is refused from its headers before it is
// decoded, with one line naming it (past the lines a kind tells, one line
// for the rest), and stays empty on every later use. Each is charged what it
// decodes, from the headers it is decoded from (an MNG the image inside its
// frame, a file whose first header is cut short its whole header), at least
// its kind's floor, while its texture lives; a texture let go gives it back,
// and unloading and reloading keeps the sum. A picture found broken keeps its
// charge for the run: names of broken pictures cost no more decoding
// together than the budget allows good ones.
TEST_P(ManyPicturesTest, HoldNoMoreThanTheBudgetAndTheRestAreRefusedWithOneLineEach) {
  const ManyPictures& c = GetParam();
  const std::string picture = c.picture();
  for (int i = 0; i < c.pictures; ++i) write("gfx/p" + std::to_string(i) + ".png", picture);
  open();
  const cHoldBudget::Bytes one = cHoldBudget::chargeFor(c.charged, Engine::eHeldKind::picture);
  const cHoldBudget::Bytes before = held();
  TestSupport::BudgetLimit limit(before + one * c.fitting + one / 2);
  const auto decoded_before = Engine::LoadProfiler::m_texture_count;
  ASSERT_TRUE(kLogToStderr);
  ::testing::internal::CaptureStderr();
  int loaded = 0;
  for (int use = 0; use < 2; ++use)
    for (int i = 0; i < c.pictures; ++i) {
      Engine::cTexture* texture = m_resources->getTexture("gfx/p" + std::to_string(i) + ".png");
      if (use == 0) loaded += texture->getTexture() != nullptr;
      texture->release();
    }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  const int refused = c.pictures - c.fitting;
  const int told = std::min<int>(refused, cHoldBudget::kToldRefusals);
  const cHoldBudget::Bytes kept = c.broken ? one * c.fitting : 0;
  EXPECT_EQ(loaded, c.broken ? 0 : c.fitting);
  EXPECT_EQ(Engine::LoadProfiler::m_texture_count - decoded_before, static_cast<UInt>(c.fitting));
  EXPECT_EQ(held(), before + one * c.fitting);
  EXPECT_EQ(m_graphics->getTextureMemory(), c.broken ? 0 : c.texture * c.fitting);
  EXPECT_EQ(countOf(logged, kRefused), static_cast<std::size_t>(told)) << logged;
  EXPECT_EQ(countOf(logged, "More than " + std::to_string(cHoldBudget::kToldRefusals) + " pictures are not loaded"),
            refused > told ? 1u : 0u)
      << logged;
  EXPECT_EQ(countOf(logged, "It stays empty for the rest of the run."), c.broken ? std::size_t(c.fitting) : 0u);
  EXPECT_EQ(countOf(logged, "'gfx/p" + std::to_string(c.fitting) + ".png' " + kRefused), 1u) << logged;

  m_resources->unloadAll();
  EXPECT_EQ(held(), before + kept);
  m_resources->reloadAll();
  EXPECT_EQ(held(), before + one * c.fitting);
  m_resources->freeUnreferenced();
  EXPECT_EQ(held(), before + kept);
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
  EXPECT_EQ(Engine::LoadProfiler::m_texture_count - decoded_before, static_cast<UInt>(c.broken ? 1 : 2) * c.fitting);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ManyPicturesTest,
                         ::testing::Values(
                             ManyPictures{"AtThePictureBound", [] { return TestSupport::solidPng(4096, 4096); },
                                          4096 * 4096 * 4, 4096 * 4096 * 4, 6, 1, false},
                             ManyPictures{"ManySmall", [] { return TestSupport::solidPng(256, 256); }, 256 * 256 * 4,
                                          256 * 256 * 4, 40, 10, false},
                             ManyPictures{"ManyOfOnePixel", [] { return TestSupport::solidPng(1, 1); }, 4, 4, 3000,
                                          1000, false},
                             ManyPictures{"OnePixelMngAroundAnImageOf1024",
                                          [] {
                                            return TestSupport::mngOf(TestSupport::mngHeader(1, 1) +
                                                                      TestSupport::embeddedImage(1024, 1024));
                                          },
                                          1024 * 1024 * 4, 4, 6, 2, false},
                             ManyPictures{"JngOfAOneByteHeader", TestSupport::jngOfAOneByteHeader, 512 * 520 * 4,
                                          512 * 520 * 4, 4, 2, false},
                             ManyPictures{"BrokenInTheLastRow", [] { return brokenInItsLastRow(256); }, 256 * 256 * 4,
                                          256 * 256 * 4, 40, 10, true}),
                         [](const ::testing::TestParamInfo<ManyPictures>& info) { return info.param.label; });

// Fonts found broken once read whole (their last glyph cut short) keep their
// charge for the run, as pictures do: names of copies of a broken font are
// read no more together than the budget allows good ones, and the rest are
// refused from their headers with one line each, their glyphs unread.
TEST_F(ResourceBudgetTest, FontsFoundBrokenKeepTheirChargeForTheRun) {
  constexpr int kNames = 20;
  constexpr int kFitting = 4;
  std::string font = TestSupport::fontFile({{32, 126, 0}}, std::vector<TestSupport::TestGlyph>(100000));
  // Charged as the broken ones are: its counts, the file's size the same.
  write("fonts/good.fnt", font);
  font.pop_back();
  for (int i = 0; i < kNames; ++i) write("fonts/f" + std::to_string(i) + ".fnt", font);
  open();
  const auto read = [this](int i) {
    try {
      m_resources->getFont("fonts/f" + std::to_string(i) + ".fnt");
      ADD_FAILURE() << i;
    } catch (const String&) {
    }
  };
  const cHoldBudget::Bytes before = held();
  Engine::cFont* good = m_resources->getFont("fonts/good.fnt");
  const cHoldBudget::Bytes one = held() - before;
  ASSERT_GT(one, 100000u * sizeof(Engine::FontGlyph));
  good->release();
  m_resources->freeUnreferenced();
  ASSERT_EQ(held(), before);
  TestSupport::BudgetLimit limit(before + one * kFitting + one / 2);
  const auto read_before = Engine::LoadProfiler::m_read_bytes;
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < kNames; ++i) read(i);
  read(0);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(held(), before + one * kFitting);
  EXPECT_EQ(countOf(logged, kRefused), static_cast<std::size_t>(kNames - kFitting)) << logged;
  // The fonts that fit read whole, the others their headers in a piece.
  EXPECT_LT(Engine::LoadProfiler::m_read_bytes - read_before, kFitting * font.size() + kNames * (128u << 10));
  m_resources.reset();
  EXPECT_EQ(held(), before);
}

// A list of `maps` atlases, each naming its own map.
std::string atlasListOf(int maps) {
  std::string list = "<Atlases>";
  for (int i = 0; i < maps; ++i)
    list += "<A><Path>gfx/a" + std::to_string(i) + ".png</Path><Map>maps/m" + std::to_string(i) + ".xml</Map></A>";
  return list + "</Atlases>";
}

// A large map of 4,000 sub-textures.
std::string atlasMap() {
  std::string map = "<Map>";
  for (int i = 0; i < 4000; ++i)
    map += "<S><Name>icons/i" + std::to_string(i) + "</Name><Pos>1,2</Pos><Size>3,4</Size></S>";
  return map + "</Map>";
}

// An atlas list naming many maps, each the same large document: the maps
// that fit stay cached, each charged what its tree holds; every other is
// refused with one line and contributes nothing.
TEST_F(ResourceBudgetTest, AtlasMapsHoldNoMoreThanTheBudgetAndTheRestAreRefusedWithOneLineEach) {
  constexpr int kMaps = 40;
  constexpr int kFitting = 3;
  const std::string list = atlasListOf(kMaps);
  const std::string map = atlasMap();
  // The maps past those that fit are broken: parsed, they would be told.
  std::string broken = map;
  broken.back() = '!';
  write("atlases.xml", list);
  for (int i = 0; i < kMaps; ++i) write("maps/m" + std::to_string(i) + ".xml", i < kFitting ? map : broken);
  const cHoldBudget::Bytes list_bytes = Engine::cXML(list.data(), static_cast<UInt>(list.size())).heldBytes();
  const cHoldBudget::Bytes map_bytes = Engine::cXML(map.data(), static_cast<UInt>(map.size())).heldBytes();
  ASSERT_GT(map_bytes, map.size());
  // A map is charged the most its size could hold before it is parsed, then
  // what its tree holds: room for the last fitting map's first charge.
  const cHoldBudget::Bytes first_charge = Engine::cXML::mostHeldFor(map.size());
  ASSERT_GE(first_charge, map_bytes);
  const cHoldBudget::Bytes before = held();
  TestSupport::BudgetLimit limit(before + list_bytes + map_bytes * (kFitting - 1) + first_charge);
  ::testing::internal::CaptureStderr();
  open();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(held(), before + list_bytes + map_bytes * kFitting);
  EXPECT_EQ(countOf(logged, kRefused), static_cast<std::size_t>(kMaps - kFitting)) << logged;
  EXPECT_EQ(countOf(logged, "'maps/m" + std::to_string(kMaps - 1) + ".xml' " + kRefused), 1u) << logged;
  EXPECT_EQ(countOf(logged, "(EE)"), 0u) << logged;
  EXPECT_TRUE(m_resources->isSubTexture("icons/i3999"));
  EXPECT_EQ(m_resources->getSubTextureInfo("icons/i0").atlasIndex, 0);
  m_resources.reset();
  EXPECT_EQ(held(), before);
}

// The large map, its last byte wrong: found broken once parsed.
std::string brokenAtlasMap() {
  std::string map = atlasMap();
  map.back() = '!';
  return map;
}

// A map of 24 KB whose sub-textures come from an internal entity, each
// reference of three bytes growing into 30 (empty) sub-textures: its tree
// holds several times the most its size could hold without entities.
std::string entityGrownAtlasMap() {
  std::string subs;
  for (int i = 0; i < 30; ++i) subs += "<S/>";
  std::string map = "<!DOCTYPE Map [<!ENTITY s \"" + subs + "\">]><Map>";
  for (int i = 0; i < 8000; ++i) map += "&s;";
  return map + "</Map>";
}

struct AtlasCopies {
  const char* label;
  std::string (*map)();
  bool broken;
};

class AtlasCopiesTest : public ResourceBudgetTest, public ::testing::WithParamInterface<AtlasCopies> {};

// Maps refused once parsed, found broken or their tree past the room left,
// keep what their parsing was charged while they are held, as broken
// pictures do: a list naming many copies of such a map parses no more of
// them than the room over their first charge, and refuses the rest unparsed
// (unread) with one line each.
TEST_P(AtlasCopiesTest, RefusedOnceParsedKeepTheirFirstChargeSoTheRestAreNotParsed) {
  const AtlasCopies& c = GetParam();
  constexpr int kMaps = 40;
  constexpr int kParsed = 3;
  const std::string list = atlasListOf(kMaps);
  const std::string map = c.map();
  write("atlases.xml", list);
  for (int i = 0; i < kMaps; ++i) write("maps/m" + std::to_string(i) + ".xml", map);
  const cHoldBudget::Bytes list_bytes = Engine::cXML(list.data(), static_cast<UInt>(list.size())).heldBytes();
  const cHoldBudget::Bytes first = Engine::cXML::mostHeldFor(map.size());
  const cHoldBudget::Bytes room = first * kParsed + first / 2;
  // A good map's tree passes the room left: no copy fits whole.
  if (!c.broken) {
    ASSERT_GT(Engine::cXML(map.data(), static_cast<UInt>(map.size())).heldBytes(), room);
  }
  const cHoldBudget::Bytes before = held();
  TestSupport::BudgetLimit limit(before + list_bytes + room);
  ::testing::internal::CaptureStderr();
  open();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // Counted from the file manager's start: the list, then each map parsed.
  const auto parsed = (Engine::LoadProfiler::m_read_bytes - list.size()) / map.size();
  EXPECT_EQ(parsed, static_cast<std::uint64_t>(kParsed));
  EXPECT_EQ(countOf(logged, "(EE) XML error"), c.broken ? std::size_t(kParsed) : 0u) << logged;
  EXPECT_EQ(countOf(logged, kRefused), static_cast<std::size_t>(c.broken ? kMaps - kParsed : kMaps)) << logged;
  EXPECT_EQ(held(), before + list_bytes + first * kParsed);
  EXPECT_FALSE(m_resources->isSubTexture("icons/e"));
  m_resources.reset();
  EXPECT_EQ(held(), before);
}

INSTANTIATE_TEST_SUITE_P(Maps, AtlasCopiesTest,
                         ::testing::Values(AtlasCopies{"FoundBroken", brokenAtlasMap, true},
                                           AtlasCopies{"GrownByEntitiesPastTheRoomLeft", entityGrownAtlasMap, false}),
                         [](const ::testing::TestParamInfo<AtlasCopies>& info) { return info.param.label; });

// Memory running out while one picture decodes fails that texture alone:
// one line, nothing held, and the next picture loads.
TEST_F(ResourceBudgetTest, RunningOutOfMemoryWhileOnePictureLoadsLeavesThatTextureAloneEmpty) {
  const unsigned side = 1024;
  write("gfx/large.png",
        TestSupport::mngOf(TestSupport::mngHeader(side, side) + TestSupport::embeddedImage(side, side)));
  write("gfx/small.png", TestSupport::solidPng(4, 4));
  open();
  const cHoldBudget::Bytes before = held();
  ::testing::internal::CaptureStderr();
  Engine::cTexture* large = nullptr;
  {
    const FailingAllocations full(std::size_t{side} * side * 4);
    large = m_resources->getTexture("gfx/large.png");
  }
  Engine::cTexture* small = m_resources->getTexture("gfx/small.png");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(large->getTexture(), nullptr);
  EXPECT_EQ(large->getTextureSize()[0], 0u);
  EXPECT_NE(small->getTexture(), nullptr);
  EXPECT_EQ(held(), before + cHoldBudget::chargeFor(4 * 4 * 4, Engine::eHeldKind::picture));
  EXPECT_EQ(m_graphics->getTextureMemory(), 4u * 4u * 4u);
  EXPECT_EQ(countOf(logged, "(EE) Texture \"gfx/large.png\": out of memory."), 1u) << logged;
}

}  // namespace
}  // namespace GraphicsTest
