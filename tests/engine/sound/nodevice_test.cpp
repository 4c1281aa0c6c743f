// A machine without any audio output: OpenAL is told to use a driver that
// does not exist, before anything opens it. The game must run silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "resource/soundresource.h"
#include "sound/audiosystem.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "sound_fixtures.h"

namespace {

// OpenAL reads its driver list once, at its first use in the process.
const bool s_no_driver = setenv("ALSOFT_DRIVERS", "orvanta-no-such-driver", 1) == 0;

using namespace SoundTest;

class NoDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If setenv failed, the real driver list would be used, so every test stops here.
    ASSERT_TRUE(s_no_driver);
    // The files exist, so a zero open count shows that nothing tried to read them, not that they
    // were missing.
    m_files.files["sounds/tone.wav"] = toneWave(200);
    m_files.files["music/a.wav"] = toneWave(200);
  }
  cMemoryFileManager m_files;
};

TEST_F(NoDeviceTest, OpeningTheDeviceFailsAndLeavesNothingOpen) {
  // A failed creation leaves the global device null, and destroy, suspend and resume still have to
  // run with nothing open.
  EXPECT_FALSE(Engine::createAudioDevice());
  EXPECT_EQ(Engine::g_audio_device, nullptr);
  Engine::destroyAudioDevice();
  Engine::suspendAudio();
  Engine::resumeAudio();
}

TEST_F(NoDeviceTest, EverythingIsSilentAndNothingIsRead) {
  Engine::cSoundManager manager;
  EXPECT_FALSE(manager.isInitialized());
  EXPECT_EQ(manager.getChannelCount(), 0u);

  Engine::cSoundResource tone("sounds/tone.wav");
  EXPECT_EQ(tone.getAudioBuffer(), nullptr);
  EXPECT_EQ(m_files.opened, 0);

  EXPECT_EQ(manager.startSound(&tone, true, true), nullptr);
  EXPECT_EQ(manager.createSound(&tone, false), nullptr);
  EXPECT_EQ(manager.createSoundByName("sounds/tone.wav", false), nullptr);
  manager.play(&tone);
  manager.playByName("sounds/tone.wav");
  manager.playByName("anything at all");
  EXPECT_EQ(manager.getOneShotCount(), 0u);

  manager.playMusic("music/a.wav");
  EXPECT_EQ(manager.getMusicName(), "");
  musicPlay("music/a.wav");
  musicSetVolume(0.5f);
  // Without a device the music volume set just before is not kept and reads 0.
  EXPECT_EQ(musicGetVolume(), 0.0f);
  musicPause(true);
  musicStop();
  EXPECT_EQ(m_files.opened, 0);

  manager.setPaused(true);
  // Pausing is not recorded without a device, while the manager's own volume still is.
  EXPECT_FALSE(manager.isPaused());
  manager.update(0.016f);
  manager.setVolume(0.25f);
  EXPECT_FLOAT_EQ(manager.getVolume(), 0.25f);
}

TEST_F(NoDeviceTest, ASoundMadeByHandStillDoesNothing) {
  Engine::cSoundManager manager;
  Engine::cSoundResource tone("sounds/tone.wav");
  Engine::cSound sound(&tone, false);
  // A sound built directly on a resource without a buffer refuses to play.
  EXPECT_FALSE(sound.play());
  EXPECT_FALSE(sound.isPlaying());
  sound.pause();
  sound.stop();
}

}  // namespace
