// The whole sound path on OpenAL Soft: wave bytes through the file layer
// into real OpenAL buffers and voices that play, end and are paused. The
// output is mixed by the test (cLoopbackAudio), so a sound ends when the test
// has played it to its end and not before, however slow the machine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "loopback_audio.h"
#include "resource/pcmwave.h"
#include "resource/soundresource.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "sound_fixtures.h"

using namespace SoundTest;

namespace {

// Frames of the tone waves and of the output, 22,050 a second.
constexpr int kShort = 441;  // 20 ms
constexpr int kLong = 22050 * 5;

class OpenALManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_files.files["sounds/long.wav"] = toneWave(kLong);
    m_files.files["sounds/short.wav"] = toneWave(kShort);
    m_files.files["music/a.wav"] = toneWave(22050);
    m_manager = std::make_unique<Engine::cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized()) << "OpenAL Soft's loopback output did not open";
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

  // Plays `frames` of the output, then runs the frame's update.
  void playThenUpdate(int frames) {
    m_audio.play(frames);
    m_manager->update(static_cast<float>(frames) / cLoopbackAudio::kRate);
  }

  cLoopbackAudio m_audio;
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

  playThenUpdate(2 * kShort);
  ASSERT_EQ(m_manager->getOneShotCount(), 31u);
  m_manager->play(m_long.get());
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);
}

// Paused half-way, the sound keeps its channel and its place through a long
// wait; play resumes it there, so it ends sooner than a fresh start would.
TEST_F(OpenALManagerTest, OwnedSoundPausesResumesAndEnds) {
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(m_short.get(), false, true));
  ASSERT_NE(sound, nullptr);
  playThenUpdate(kShort / 2);
  EXPECT_TRUE(sound->isPlaying());
  sound->pause();
  playThenUpdate(10 * kShort);
  EXPECT_TRUE(sound->isPlaying());  // paused: keeps its channel
  EXPECT_TRUE(sound->play());
  playThenUpdate(kShort * 3 / 4);
  EXPECT_FALSE(sound->isPlaying());  // from the start it would play on
}

TEST_F(OpenALManagerTest, LoopPlaysUntilDeletedAndWindowPauseHoldsIt) {
  std::unique_ptr<Engine::cSound> loop(m_manager->startSound(m_short.get(), true, true));
  m_manager->playMusic("music/a.wav");
  playThenUpdate(3 * kShort);
  EXPECT_TRUE(loop->isPlaying());

  m_manager->setPaused(true);
  playThenUpdate(3 * kShort);
  m_manager->setPaused(false);
  playThenUpdate(3 * kShort);
  EXPECT_TRUE(loop->isPlaying());
  loop.reset();
}

// A sound sent in many pieces holds all its frames: it plays to its last.
TEST_F(OpenALManagerTest, SoundSentInPiecesPlaysToItsEnd) {
  constexpr int kFrames = 3 * Engine::cPcmWave::kPieceBytes / 2 + 100;
  m_files.files["sounds/pieces.wav"] = toneWave(kFrames);
  Engine::cSoundResource pieces("sounds/pieces.wav");
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(&pieces, false, true));
  ASSERT_NE(sound, nullptr);
  playThenUpdate(kFrames - 100);
  EXPECT_TRUE(sound->isPlaying());
  playThenUpdate(200);
  EXPECT_FALSE(sound->isPlaying());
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
