// Every reader of the game's files on a damaged pack entry: the entry reads
// as nothing, whoever reads it, with exactly one line naming the pack, and
// nothing is thrown. The intact entry shows that each reader reads it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/gamestate.h"
#include "common/pyrofile.h"
#include "fake_battle_events.h"
#include "files/file_bytes.h"
#include "files/file_manager.h"
#include "files_fixture.h"
#include "game/world/world.h"
#include "game_services.h"
#include "log_capture.h"
#include "resource/pcmwave.h"
#include "resource/soundresource.h"
#include "test_sound.h"
#include "test_support.h"
#include "xml/xml.h"

namespace {

using namespace FilesTest;

// One mission on a 16 x 12 grid whose mask is the entry under test.
const char* const kWorlds =
    "<worlds><worlds><world path=\"game/world_0.xml\"/></worlds>"
    "<cell rect=\"0 0 32 32\" frames=\"3\" cell_size=\"64\"/></worlds>";
// The mission's background names game/maps/m.mask as its mask, so the mission-mask reader loads
// the pack entry under test.
const char* const kWorld =
    "<world><mission money_start=\"10\" lives=\"3\"><background mask=\"game/maps/m.mask\">"
    "<background rect=\"0 0 1024 768\"/></background></mission></world>";
// 192 cells; the intact mask holds one zero byte per cell, and the reader expects all 192 to read
// as not buildable.
constexpr int kCells = 16 * 12;

// Builds a RIFF WAVE file around the given bytes. For "samples" (7 bytes), the data chunk takes 8
// + 7 bytes and the fmt chunk 8 + 16, so the RIFF size is 4 + 39 = 43.
std::string eightBitWave(const std::string& samples) {
  // Little-endian 32-bit field, as RIFF stores its sizes and rates.
  const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const std::string format =
      std::string("\x01\x00\x01\x00", 4) + u32(22050) + u32(22050) + std::string("\x01\x00\x08\x00", 4);
  const std::string chunks = "fmt " + u32(16) + format + "data" + u32(std::uint32_t(samples.size())) + samples;
  return "RIFF" + u32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// One way the game reads a file: the entry it is packed under, the bytes packed, and how it turns
// what it reads into a string to compare.
struct Reader {
  const char* what;
  const char* name;  // the entry it reads
  std::string bytes;
  // What the reader got from the entry; empty for nothing.
  std::function<std::string(const std::string& name)> read;
  std::string intact;  // what it gets from the intact entry
};

// A change made to the written pack's bytes before the services open it.
struct Damage {
  const char* what;
  std::function<void(std::string&)> damage;  // null: intact
};

TEST(DamagedPack, AnEntryReadsAsNothingWithOneLineWhateverReadsIt) {
  const Reader readers[] = {
      {"file manager", "files/plain.txt", "plain text",
       [](const std::string& name) { return readWhole(Engine::iFileManager::instance()->openFile(name)); },
       "plain text"},
      {"XML document", "files/doc.xml", "<doc><item/><item/></doc>",
       [](const std::string& name) {
         // An entry that reads as nothing gives a document without children, which maps to the
         // empty string.
         const Engine::cXML document(name);
         return document.getChildCount() ? std::to_string(document.getChildCount()) + " items" : std::string();
       },
       "2 items"},
      {"whole file (fonts, shaders, meshes, animations)", "files/font.fnt", "font bytes",
       [](const std::string& name) {
         std::vector<std::uint8_t> bytes;
         Engine::readFileBytes(name, bytes);
         return std::string(bytes.begin(), bytes.end());
       },
       "font bytes"},
      {"wave (sounds, music)", "files/sound.wav", eightBitWave("samples"),
       [](const std::string& name) {
         Engine::cPcmWave wave;
         // A failed load maps to the empty string rather than to partial samples.
         return wave.load(name, Engine::cSoundResource::kMaxFileBytes) ? TestSupport::sentSamples(wave) : std::string();
       },
       "samples"},
      {"particle effect", "files/effect.pyro", "effect bytes",
       [](const std::string& name) {
         PyroParticles::cPyroFile file(name.c_str());
         char buffer[64];
         // Reads up to 64 bytes; only the count returned is kept.
         const int got = file.Read(buffer, sizeof(buffer));
         return std::string(buffer, static_cast<std::size_t>(got));
       },
       "effect bytes"},
      {"mission mask", "game/maps/m.mask", std::string(kCells, '\0'),
       [](const std::string&) {
         WorldTest::cFakeBattleEvents events;
         cWorld world(&events);
         world.selectWorld(0);
         world.loadMission(0);
         int masked = 0;
         for (Int row = 0; row < world.getRows(); ++row)
           for (Int column = 0; column < world.getColumns(); ++column) masked += !world.isCellBuildable(column, row);
         // Zero masked cells maps to the empty string, so a mask that failed to load compares
         // equal to nothing.
         return masked ? std::to_string(masked) + " masked" : std::string();
       },
       std::to_string(kCells) + " masked"},
  };
  const Damage damages[] = {
      {"intact", nullptr},
      {"local header past the pack's end",
       [](std::string& pack) {
         // The central directory sends the reader 100 bytes past the end of the file.
         setCentralField(pack, kCentralHeaderOffset, static_cast<std::uint32_t>(pack.size() + 100));
       }},
      {"sizes the pack cannot hold",
       [](std::string& pack) { setEntryField(pack, kLocalPacked, kCentralPacked, 300000000); }},
      {"checksum wrong", [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); }},
  };
  for (const Reader& reader : readers) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(reader.what) + ", " + damage.what);
      Harness::cGameServices services;
      services.writeData("game/worlds.xml", kWorlds);
      services.writeData("game/world_0.xml", kWorld);
      // The pack is written, damaged in place and written back before start(), so the services
      // only ever see the damaged bytes.
      const std::string pack = services.dataPath("entries.pack");
      writePack(pack, {{reader.name, reader.bytes}});
      std::string bytes = TestSupport::readFile(pack);
      if (damage.damage) damage.damage(bytes);
      TestSupport::writeFile(pack, bytes);
      services.start();
      cGameState state;
      g_game_state = &state;

      // The capture starts just before the read, so only lines logged by the read are counted.
      Harness::cLogCapture log;
      // If the read throws, this placeholder stays and the comparison below fails, naming it.
      std::string got = "(thrown)";
      EXPECT_NO_THROW(got = reader.read(reader.name));
      EXPECT_EQ(got, damage.damage ? std::string() : reader.intact);
      int naming = 0;
      // Counts the lines that name the pack's path: exactly one for each damage, none for the
      // intact pack.
      for (const std::string& line : log.lines()) naming += line.find(pack) != std::string::npos;
      EXPECT_EQ(naming, damage.damage ? 1 : 0);
      g_game_state = nullptr;
    }
  }
}

}  // namespace
