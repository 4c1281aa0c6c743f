// Sounds and music laid in the writable folder, loose or in a pack: a file
// larger than its kind may be is refused before a byte of it is read, with
// one line naming it, and stays silent; one at the bound is read and sent to
// its buffer piece by piece, never read whole beside the buffer's copy. One
// whose samples would pass what the game may hold from its files is refused
// from its header, with one line naming it, and its samples are charged for
// as long as its buffer holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "budget_limit.h"
#include "files_fixture.h"
#include "log/loadprofiler.h"
#include "resource/hold_budget.h"
#include "resource/pcmwave.h"
#include "resource/soundresource.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "sound_fixtures.h"
#include "test_support.h"

using namespace SoundTest;

namespace {

// Before the first line: the engine decides where its log goes then.
const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

constexpr Int kHeaderBytes = 44;

// A canonical 16-bit stereo file of `bytes` bytes in all, silent.
std::string silentWaveHeader(LongLong bytes) {
  return wave(2, 44100, 16, "").substr(0, 40) + u32(std::uint32_t(bytes - kHeaderBytes));
}

class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kLogToStderr);
    Engine::setAudioDeviceFactory(makeFakeDevice);
  }
  void TearDown() override {
    m_manager.reset();
    m_files.reset();
    Engine::setAudioDeviceFactory(nullptr);
  }

  // Lays the file, deflated in a writable pack or loose (a hole past its
  // header, which takes no room), then starts the files and the sound.
  void lay(const std::string& name, LongLong bytes, bool packed) {
    m_manager.reset();
    m_files.reset();
    m_folders = FilesTest::makeFolders("sound_files");
    const std::string header = silentWaveHeader(bytes);
    if (packed) {
      std::string file = header;
      file.resize(std::size_t(bytes), '\0');
      FilesTest::writePack(m_folders.writable + "sounds.pack", {{name, file}});
    } else {
      TestSupport::writeFile(m_folders.writable + name, header);
      std::filesystem::resize_file(m_folders.writable + name, std::uintmax_t(bytes));
    }
    m_files = FilesTest::makeFileManager(m_folders);
    m_manager = std::make_unique<Engine::cSoundManager>();
  }

  FilesTest::Folders m_folders;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cSoundManager> m_manager;
};

TEST_F(SoundFilesTest, FilesPastTheirKindsBoundOrTheBudgetAreRefusedUnreadAndTheOthersSentInPieces) {
  constexpr Int kMusic = kMaxMusicFileBytes;
  constexpr Int kSound = Engine::cSoundResource::kMaxFileBytes;
  // The budget's room beside what is held: all of the game's, or just
  // short of the file's samples, or exactly them.
  constexpr LongLong kGame = -1;
  constexpr LongLong kShort = -2;
  constexpr LongLong kExact = -3;
  const struct {
    const char* what;
    const char* name;
    Int bound;
    LongLong bytes;
    bool packed;
    LongLong room;
  } cases[] = {
      {"music at its bound", "music/menu.wav", kMusic, kMusic, false, kGame},
      {"music at its bound, deflated in a pack", "music/menu.wav", kMusic, kMusic, true, kGame},
      {"music of 300 MB", "music/menu.wav", kMusic, 300000044, false, kGame},
      {"music a frame past its bound, deflated in a pack", "music/menu.wav", kMusic, kMusic + 4, true, kGame},
      {"music at its bound, a byte past the budget", "music/menu.wav", kMusic, kMusic, false, kShort},
      {"music at its bound, deflated in a pack, a byte past the budget", "music/menu.wav", kMusic, kMusic, true,
       kShort},
      {"music at its bound, filling the budget", "music/menu.wav", kMusic, kMusic, false, kExact},
      {"sound at its bound", "sounds/click.wav", kSound, kSound, false, kGame},
      {"sound at its bound, deflated in a pack", "sounds/click.wav", kSound, kSound, true, kGame},
      {"sound a frame past its bound", "sounds/click.wav", kSound, kSound + 4, false, kGame},
      {"sound a frame past its bound, deflated in a pack", "sounds/click.wav", kSound, kSound + 4, true, kGame},
      {"sound at its bound, a byte past the budget", "sounds/click.wav", kSound, kSound, false, kShort},
      {"sound at its bound, deflated in a pack, a byte past the budget", "sounds/click.wav", kSound, kSound, true,
       kShort},
      {"sound at its bound, filling the budget", "sounds/click.wav", kSound, kSound, true, kExact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay(c.name, c.bytes, c.packed);
    const bool music = std::string(c.name).rfind("music/", 0) == 0;
    const Engine::cHoldBudget::Bytes held_before = Engine::cHoldBudget::instance().held();
    const Engine::cHoldBudget::Bytes samples_bytes = Engine::cHoldBudget::Bytes(c.bytes - kHeaderBytes);
    const Engine::cHoldBudget::Bytes room = c.room == kShort ? samples_bytes - 1 : samples_bytes;
    TestSupport::BudgetLimit limit(c.room == kGame ? Engine::cHoldBudget::instance().limit() : held_before + room);
    const UInt reads_before = Engine::LoadProfiler::m_read_count;
    const UInt bytes_before = Engine::LoadProfiler::m_read_bytes;
    ::testing::internal::CaptureStderr();
    std::unique_ptr<Engine::cSoundResource> sound;
    if (music) {
      m_manager->playMusic(c.name);
    } else {
      sound = std::make_unique<Engine::cSoundResource>(c.name);
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const UInt reads = Engine::LoadProfiler::m_read_count - reads_before;
    const UInt bytes = Engine::LoadProfiler::m_read_bytes - bytes_before;
    Engine::iAudioBuffer* sent = music ? fakeSources().front()->buffer : sound->getAudioBuffer();
    if (c.bytes > c.bound) {
      EXPECT_EQ(logged, "(EE) Wave file '" + std::string(c.name) + "': larger than the " + std::to_string(c.bound) +
                            " bytes it may take.\n");
      EXPECT_EQ(sent, nullptr);
      EXPECT_EQ(reads, 0u);
      continue;
    }
    if (c.room == kShort) {
      EXPECT_EQ(logged.rfind("(WW) '" + std::string(c.name) + "' is not loaded: its " +
                                 std::to_string(samples_bytes) + " bytes would pass the ",
                             0),
                0u)
          << logged;
      EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);
      EXPECT_EQ(sent, nullptr);
      EXPECT_EQ(bytes, UInt(kHeaderBytes));
      EXPECT_EQ(Engine::cHoldBudget::instance().held(), held_before);
      continue;
    }
    EXPECT_EQ(logged, "");
    EXPECT_EQ(Engine::cHoldBudget::instance().held(), held_before + samples_bytes);
    const auto* buffer = dynamic_cast<const FakeBuffer*>(sent);
    ASSERT_NE(buffer, nullptr);
    const Int samples = Int(c.bytes) - kHeaderBytes;
    EXPECT_EQ(buffer->size, samples);
    EXPECT_EQ(buffer->pieces.size(), std::size_t((samples + Engine::cPcmWave::kPieceBytes - 1) /
                                                 Engine::cPcmWave::kPieceBytes));
    EXPECT_TRUE(buffer->in_order);
    EXPECT_LE(buffer->largestPiece(), Engine::cPcmWave::kPieceBytes);
    // The header's four fields, then one read a piece.
    EXPECT_EQ(reads, 4 + buffer->pieces.size());
    EXPECT_EQ(bytes, UInt(c.bytes));
    if (music) {
      EXPECT_TRUE(fakeSources().front()->isPlaying());
    }
    sound.reset();
    m_manager.reset();
    EXPECT_EQ(Engine::cHoldBudget::instance().held(), held_before);
  }
}

}  // namespace
