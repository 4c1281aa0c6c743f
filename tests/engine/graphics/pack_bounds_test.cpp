// Pack entries that their readers refuse for their size are not inflated:
// each bound is weighed against the size the pack's directory states, and
// where a bound needs the file's headers, they are all that is inflated.
// What a reader goes on to take is still checked whole.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "files/file.h"
#include "files_fixture.h"
#include "log/log.h"
#include "resource/font.h"
#include "resource/mesh.h"
#include "resource/pcmwave.h"
#include "resource/shader.h"
#include "resource/soundresource.h"
#include "resource/texture.h"
#include "resource_fixture.h"
#include "sound/music.h"
#include "test_images.h"
#include "test_support.h"
#include "xml/xml.h"

namespace GraphicsTest {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

class PackBoundsTest : public ResourceFixture {
 protected:
  void SetUp() override { prepare("pack_bounds_test"); }
  // The services again, over the pack just written.
  void reopen() {
    m_resources.reset();
    m_graphics.reset();
    m_window.reset();
    m_files.reset();
    open();
  }

  // Whether the named file was taken, and the entry bytes its load unpacked.
  template <typename Load>
  std::uint64_t unpackedBy(const Load& load, bool& taken) {
    const std::uint64_t before = Engine::cZipFile::unpackedBytes();
    taken = load();
    return Engine::cZipFile::unpackedBytes() - before;
  }
};

// `head` followed by zeros up to `size` bytes.
std::string padded(std::string head, std::size_t size) {
  head.resize(size, '\0');
  return head;
}

template <typename Call>
bool loads(const Call& call) {
  try {
    return call();
  } catch (...) {
    return false;
  }
}

// The readers, each given a name.
struct Reader {
  const char* what;
  std::function<bool(const String&)> load;
};

// Each reader's bound passed by an entry of a writable pack, deflated and
// stored: the reader refuses it having unpacked at most its headers (two
// reads of 64 KiB at most), where the whole entry was inflated for its
// checksum before any header was seen.
TEST_F(PackBoundsTest, EntriesPastTheirReadersBoundAreRefusedWithoutBeingInflated) {
  const std::size_t past_slack = (16 * kMiB) + kMiB;
  const Reader texture{"picture", [this](const String& name) {
                         return m_resources->getTexture(name)->getTexture() != nullptr;
                       }};
  const Reader mask{"alpha mask", [this](const String& name) {
                      std::vector<std::vector<Bool>> rows;
                      m_graphics->buildAlphaMask(name, rows);
                      return !rows.empty();
                    }};
  const Reader font{"font", [this](const String& name) {
                      return loads([&] { return m_resources->getFont(name)->hasGlyph(32); });
                    }};
  const Reader mesh{"mesh", [this](const String& name) {
                      return loads([&] { return m_resources->getMesh(name) != nullptr; });
                    }};
  const Reader animation{"animation", [this](const String& name) {
                           return loads([&] { return m_resources->getAnimation(name) != nullptr; });
                         }};
  const Reader shader{"vertex shader", [this](const String& name) {
                        return m_resources->getVertexShader(name)->getByteCode() != nullptr;
                      }};
  const Reader document{"XML document", [this](const String& name) {
                          return m_resources->getXML(name)->getChildCount() > 0;
                        }};
  const Reader sound{"sound", [](const String& name) {
                       Engine::cPcmWave wave;
                       return wave.load(name, Engine::cSoundResource::kMaxFileBytes);
                     }};
  const Reader music{"music", [](const String& name) {
                       Engine::cPcmWave wave;
                       return wave.load(name, kMaxMusicFileBytes);
                     }};
  const std::string wave_head = std::string("RIFF\0\0\0\0WAVEfmt ", 16) + std::string("\x10\0\0\0\1\0\1\0", 8) +
                                std::string("\x44\xac\0\0\x88\x58\1\0\2\0\x10\0data\0\0\0\0", 20);
  const struct {
    const Reader& reader;
    const char* name;
    std::string bytes;
  } cases[] = {
      {texture, "gfx/tiny.png", padded(TestSupport::solidPng(1, 1), past_slack)},
      {mask, "gfx/mask.png", padded(TestSupport::solidPng(1, 1), past_slack)},
      {font, "fonts/tiny.fnt", padded("tnof", past_slack)},
      {mesh, "meshes/tiny.mesh", padded("", past_slack)},
      {animation, "meshes/tiny.anim", padded("", past_slack)},
      {shader, "shaders/long.vsh", padded("", kMiB + 4)},
      {document, "layouts/long.xml", padded("<a/>", 16 * kMiB + 1)},
      {sound, "sounds/long.wav", padded(wave_head, 4 * kMiB + 1)},
      {music, "music/long.wav", padded(wave_head, 64 * kMiB + 1)},
  };
  for (const bool stored : {false, true}) {
    std::vector<FilesTest::PackItem> items;
    for (const auto& c : cases)
      if (!stored || c.bytes.size() < 32 * kMiB) items.push_back({c.name, c.bytes, stored});
    FilesTest::writePack(m_folders.writable + "art.pack", items);
    reopen();
    for (const FilesTest::PackItem& item : items) {
      const auto& c = *std::find_if(std::begin(cases), std::end(cases),
                                    [&](const auto& row) { return item.name == row.name; });
      SCOPED_TRACE(std::string(c.reader.what) + (stored ? ", stored" : ", deflated"));
      bool taken = true;
      const std::uint64_t unpacked = unpackedBy([&] { return c.reader.load(c.name); }, taken);
      EXPECT_FALSE(taken);
      EXPECT_LE(unpacked, 128u * 1024u) << c.bytes.size() << " bytes";
    }
  }
}

// The headers a reader weighs are read unchecked; what it takes is checked
// whole, so damage is still caught when the entry is read: a checksum that
// does not match, a size stated past the data.
TEST_F(PackBoundsTest, WhatAReaderTakesAfterItsHeadersIsCheckedWhole) {
  const std::string picture = TestSupport::storedPng(2100);
  ASSERT_GT(picture.size(), 16 * kMiB);
  std::string font = "tnof";
  font += std::string("\1\0\0\0", 4) + std::string("\x20\0\x7e\0\0\0", 6) + std::string("\1\0\0\0", 4);
  font += std::string(20, '\0');
  const struct {
    const char* what;
    const char* name;
    const std::string& bytes;
    std::function<void(std::string&)> damage;
    const char* error;
  } cases[] = {
      {"large picture", "gfx/large.png", picture, nullptr, nullptr},
      {"large picture, checksum wrong", "gfx/large.png", picture,
       [](std::string& pack) { FilesTest::setEntryField(pack, FilesTest::kLocalCrc, FilesTest::kCentralCrc, 12345); },
       "CRC error in file 'gfx/large.png'"},
      {"large picture, size past its data", "gfx/large.png", picture,
       [&picture](std::string& pack) {
         FilesTest::setEntryField(pack, FilesTest::kLocalSize, FilesTest::kCentralSize,
                                  static_cast<std::uint32_t>(picture.size() + 1000));
       },
       "Can't read file 'gfx/large.png'"},
      {"font", "fonts/a.fnt", font, nullptr, nullptr},
      {"font, checksum wrong", "fonts/a.fnt", font,
       [](std::string& pack) { FilesTest::setEntryField(pack, FilesTest::kLocalCrc, FilesTest::kCentralCrc, 12345); },
       "CRC error in file 'fonts/a.fnt'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesTest::writePack(m_folders.writable + "art.pack", {{c.name, c.bytes}});
    if (c.damage) {
      std::string pack = TestSupport::readFile(m_folders.writable + "art.pack");
      c.damage(pack);
      TestSupport::writeFile(m_folders.writable + "art.pack", pack);
    }
    reopen();
    lastErrorText().clear();
    const bool taken = String(c.name) == "fonts/a.fnt"
                           ? loads([&] { return m_resources->getFont(c.name)->hasGlyph(32); })
                           : m_resources->getTexture(c.name)->getTexture() != nullptr;
    EXPECT_EQ(taken, c.error == nullptr);
    if (c.error) {
      EXPECT_NE(lastErrorText().find(c.error), String::npos) << lastErrorText();
    }
  }
}

}  // namespace
}  // namespace GraphicsTest
