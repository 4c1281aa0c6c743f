// The whole sound path on OpenAL Soft's silent "null" output: wave bytes
// through the file layer into real OpenAL buffers and voices that play,
// end and are paused in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "resource/soundresource.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "sound_fixtures.h"

using namespace SoundTest;

namespace {

class OpenALManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_files.files["sounds/long.wav"] = toneWave(22050 * 5);
    m_files.files["sounds/short.wav"] = toneWave(441);  // 20 ms
    m_files.files["music/a.wav"] = toneWave(22050);
    m_manager = std::make_unique<Engine::cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized()) << "needs ALSOFT_DRIVERS=null";
    m_long = std::make_unique<Engine::cSoundResource>("sounds/long.wav");
    m_short = std::make_unique<Engine::cSoundResource>("sounds/short.wav");
    ASSERT_NE(m_long->getAudioBuffer(), nullptr);
    ASSERT_NE(m_short->getAudioBuffer(), nullptr);
  }
  void TearDown() override {
    m_manager.reset();
    // Deleted after the device closed: no OpenAL call may follow.
    m_long.reset();
    m_short.reset();
  }

  // Runs update once per 5 ms until `done` holds or a second passed.
  template <class Done>
  bool updateUntil(Done done) {
    for (int i = 0; i < 200; ++i) {
      m_manager->update(0.005f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  cMemoryFileManager m_files;
  std::unique_ptr<Engine::cSoundManager> m_manager;
  std::unique_ptr<Engine::cSoundResource> m_long;
  std::unique_ptr<Engine::cSoundResource> m_short;
};

TEST_F(OpenALManagerTest, ThirtyThirdEffectIsDroppedAndPlaysOnceOneEnded) {
  ASSERT_EQ(m_manager->getChannelCount(), 32u);
  m_manager->play(m_short.get());
  for (int i = 0; i < 32; ++i) m_manager->play(m_long.get());
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);

  ASSERT_TRUE(updateUntil([&] { return m_manager->getOneShotCount() == 31u; }));
  m_manager->play(m_long.get());
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);
}

TEST_F(OpenALManagerTest, OwnedSoundPausesResumesAndEnds) {
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(m_short.get(), false, true));
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  sound->pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  m_manager->update(0.06f);
  EXPECT_TRUE(sound->isPlaying());  // paused: keeps its channel
  EXPECT_TRUE(sound->play());
  EXPECT_TRUE(updateUntil([&] { return !sound->isPlaying(); }));
}

TEST_F(OpenALManagerTest, LoopPlaysUntilDeletedAndWindowPauseHoldsIt) {
  std::unique_ptr<Engine::cSound> loop(m_manager->startSound(m_short.get(), true, true));
  m_manager->playMusic("music/a.wav");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  m_manager->update(0.06f);
  EXPECT_TRUE(loop->isPlaying());

  m_manager->setPaused(true);
  m_manager->setPaused(false);
  m_manager->update(0.016f);
  EXPECT_TRUE(loop->isPlaying());
  loop.reset();
}

TEST_F(OpenALManagerTest, MusicGainIsItsOwn) {
  musicSetVolume(0.3f);
  m_manager->playMusic("music/a.wav");
  m_manager->setVolume(0.5f);
  m_manager->update(0.016f);
  EXPECT_FLOAT_EQ(musicGetVolume(), 0.3f);
  musicPlay("music/a.wav");
  EXPECT_FLOAT_EQ(musicGetVolume(), 0.3f);
  musicPlay("music/missing.wav");
  musicStop();
  musicStop();
}

}  // namespace
