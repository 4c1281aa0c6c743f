// The sound manager, sound instances, sound resources and the music player
// on a scripted device, so every voice's state is under the test's control.
#include <gtest/gtest.h>

#include <memory>

#include "resource/soundresource.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "sound_fixtures.h"

using namespace SoundTest;

namespace {

// Each test gets a fresh manager on the fake device and the tone resource already loaded. m_files
// holds the named in-memory files that SetUp fills.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the global voice cap, because PoolStopsAtTheFirstVoiceRefused lowers it and the lower
    // value would otherwise carry into later tests.
    g_fake_source_limit = 1 << 30;
    Engine::setAudioDeviceFactory(makeFakeDevice);
    m_files.files["sounds/tone.wav"] = wave(1, 22050, 16, std::string(64, '\1'));
    m_files.files["sounds/stereo.wav"] = wave(2, 44100, 8, std::string(32, '\2'));
    // Not a wave file at all. It checks that a resource which fails to decode ends up with no
    // buffer.
    m_files.files["sounds/broken.wav"] = "RIFF not really";
    m_files.files["music/a.wav"] = wave(1, 22050, 16, std::string(16, '\3'));
    m_files.files["music/b.wav"] = wave(2, 11025, 8, std::string(16, '\4'));
    m_manager = std::make_unique<Engine::cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized());
    // Made after the manager, because SoundResource.WithoutADeviceNothingIsRead expects a resource
    // made without a device to hold no buffer.
    m_tone = std::make_unique<Engine::cSoundResource>("sounds/tone.wav");
  }
  void TearDown() override {
    // Torn down in the reverse order of creation. The factory is cleared last so that later tests
    // start without the fake device.
    m_tone.reset();
    m_manager.reset();
    Engine::setAudioDeviceFactory(nullptr);
  }

  // The first voice made is the music's; the channels follow in pool order.
  FakeSource* music() { return fakeSources().front(); }
  // Index 0 of fakeSources is the music voice, so channel i sits at i + 1. at() throws on an index
  // past the pool.
  FakeSource* channel(std::size_t i) { return fakeSources().at(1 + i); }

  cMemoryFileManager m_files;
  std::unique_ptr<Engine::cSoundManager> m_manager;
  std::unique_ptr<Engine::cSoundResource> m_tone;
};

// 32 channels plus the music voice make 33 fake sources. After shutdown every voice has been
// destroyed, which empties fakeSources, and the global device is null.
TEST_F(SoundManagerTest, InitMakesThirtyTwoChannelsAndTheMusicVoice) {
  EXPECT_EQ(m_manager->getChannelCount(), 32u);
  EXPECT_EQ(fakeSources().size(), 33u);
  EXPECT_TRUE(music()->looping);
  m_manager->shutdown();
  EXPECT_FALSE(m_manager->isInitialized());
  EXPECT_TRUE(fakeSources().empty());
  EXPECT_EQ(Engine::g_audio_device, nullptr);
}

TEST_F(SoundManagerTest, PoolStopsAtTheFirstVoiceRefused) {
  // Both are torn down before the cap is lowered, so the capped manager starts from an empty voice
  // list.
  m_tone.reset();
  m_manager.reset();
  // Six voices are allowed: the music voice takes one and the pool gets five, and the seventh
  // request returns null and ends the pool.
  g_fake_source_limit = 6;
  m_manager = std::make_unique<Engine::cSoundManager>();
  EXPECT_EQ(m_manager->getChannelCount(), 5u);
}

TEST_F(SoundManagerTest, ResourceDecodesIntoABufferOfTheWavesFormat) {
  auto* buffer = dynamic_cast<FakeBuffer*>(m_tone->getAudioBuffer());
  ASSERT_NE(buffer, nullptr);
  // The tone was written as 1 channel at 22050 Hz with 16 bits and 64 sample bytes, and the buffer
  // must carry exactly those values.
  EXPECT_EQ(m_tone->getType(), Engine::RT_SOUND);
  EXPECT_EQ(buffer->frequency, 22050);
  EXPECT_EQ(buffer->bits, 16);
  EXPECT_EQ(buffer->channels, 1);
  EXPECT_EQ(buffer->size, 64);
}

TEST_F(SoundManagerTest, ResourcesThatDoNotDecodeHaveNoBufferAndPlayNothing) {
  // A missing file, a broken RIFF and a name ending in .ogg: each must leave no buffer, and every
  // way of playing it must do nothing.
  for (const char* name : {"sounds/missing.wav", "sounds/broken.wav", "sounds/tone.ogg"}) {
    SCOPED_TRACE(name);
    Engine::cSoundResource silent(name);
    EXPECT_EQ(silent.getAudioBuffer(), nullptr);
    EXPECT_EQ(m_manager->createSound(&silent, false), nullptr);
    EXPECT_EQ(m_manager->startSound(&silent, true, true), nullptr);
    m_manager->play(&silent);
    EXPECT_EQ(m_manager->getOneShotCount(), 0u);
  }
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(channel(i)->plays, 0);
}

TEST_F(SoundManagerTest, ThirtyThirdEffectIsDroppedUntilUpdateFreesAChannel) {
  // 33 plays against 32 channels: the last play finds no free channel and is dropped.
  for (int i = 0; i < 33; ++i) m_manager->play(m_tone.get());
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_TRUE(channel(i)->isPlaying()) << i;

  m_manager->play(m_tone.get());  // still full: nothing is stolen
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);

  // A channel that has ended is freed only by update, which detaches its buffer and drops the
  // one-shot count to 31.
  channel(7)->end();
  m_manager->update(0.016f);
  EXPECT_EQ(m_manager->getOneShotCount(), 31u);
  EXPECT_EQ(channel(7)->buffer, nullptr);

  m_manager->play(m_tone.get());
  EXPECT_EQ(m_manager->getOneShotCount(), 32u);
  EXPECT_TRUE(channel(7)->isPlaying());
  // Two plays on channel 7 show that the freed channel is the one the next one-shot reuses.
  EXPECT_EQ(channel(7)->plays, 2);
}

TEST_F(SoundManagerTest, EffectVoiceGetsBufferGainAndPitch) {
  // A volume set before the play reaches the new voice at once, whereas a voice that is already
  // playing waits for update.
  m_manager->setVolume(0.5f);
  m_manager->play(m_tone.get());
  EXPECT_EQ(channel(0)->buffer, m_tone->getAudioBuffer());
  EXPECT_FALSE(channel(0)->looping);
  EXPECT_FLOAT_EQ(channel(0)->gain, 0.5f);
  EXPECT_FLOAT_EQ(channel(0)->pitch, 1.0f);
}

TEST_F(SoundManagerTest, LoopHoldsItsChannelUntilDeleted) {
  // Judging by these tests, the second argument makes the sound loop and the third starts it
  // playing.
  Engine::cSound* loop = m_manager->startSound(m_tone.get(), true, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(channel(0)->looping);
  for (int i = 0; i < 3; ++i) m_manager->update(0.016f);
  EXPECT_TRUE(loop->isPlaying());
  // Deleting the sound stops its voice and detaches the buffer, which returns the channel to the
  // pool for the next play.
  delete loop;
  EXPECT_EQ(channel(0)->state, FakeSource::Stopped);
  EXPECT_EQ(channel(0)->buffer, nullptr);
  m_manager->play(m_tone.get());
  EXPECT_EQ(channel(0)->plays, 2);
}

TEST_F(SoundManagerTest, StartWithoutPlayingAndAllChannelsBusy) {
  // idle holds no channel, so once 32 one-shots fill every channel its play fails.
  std::unique_ptr<Engine::cSound> idle(m_manager->startSound(m_tone.get(), false, false));
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->isPlaying());
  for (int i = 0; i < 32; ++i) m_manager->play(m_tone.get());
  EXPECT_FALSE(idle->play());
  EXPECT_FALSE(idle->isPlaying());
  std::unique_ptr<Engine::cSound> late(m_manager->startSound(m_tone.get(), false, true));
  ASSERT_NE(late, nullptr);  // made, though no channel was free
  EXPECT_FALSE(late->isPlaying());
}

TEST_F(SoundManagerTest, OwnerPauseAndPlayResumeTheSameVoice) {
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(m_tone.get(), false, true));
  sound->pause();
  EXPECT_TRUE(sound->isPaused());
  EXPECT_TRUE(channel(0)->isPaused());
  EXPECT_TRUE(sound->isPlaying());  // a paused sound keeps its channel
  m_manager->update(0.016f);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->play());
  EXPECT_FALSE(sound->isPaused());
  EXPECT_TRUE(channel(0)->isPlaying());
  // Resuming reuses the same voice: the buffer was set only once, while play was called twice.
  EXPECT_EQ(channel(0)->buffer_sets, 1);
  EXPECT_EQ(channel(0)->plays, 2);
}

TEST_F(SoundManagerTest, EndedOwnedSoundStaysWithItsOwnerAndRestarts) {
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(m_tone.get(), false, true));
  // An owned sound that has ended stays with its owner. Playing it again sets the buffer afresh,
  // hence two buffer sets.
  channel(0)->end();
  m_manager->update(0.016f);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(sound->play());
  EXPECT_EQ(channel(0)->buffer_sets, 2);
}

TEST_F(SoundManagerTest, WindowPauseKeepsOwnerPausedSoundsPaused) {
  m_files.files["music/a.wav"] = wave(1, 22050, 16, "abcd");
  m_manager->playMusic("music/a.wav");
  std::unique_ptr<Engine::cSound> playing(m_manager->startSound(m_tone.get(), true, true));
  std::unique_ptr<Engine::cSound> held(m_manager->startSound(m_tone.get(), true, true));
  // held was paused by its owner before the window pause, so it must stay paused when the window
  // resumes.
  held->pause();

  m_manager->setPaused(true);
  EXPECT_TRUE(m_manager->isPaused());
  EXPECT_TRUE(channel(0)->isPaused());
  EXPECT_TRUE(music()->isPaused());

  channel(0)->end();  // no channel is freed while paused
  m_manager->update(0.016f);
  EXPECT_TRUE(playing->isPlaying());
  // Puts the voice back in the paused state after end() stopped it, so the resume can be checked
  // on this voice.
  channel(0)->state = FakeSource::Paused;

  m_manager->setPaused(false);
  EXPECT_TRUE(channel(0)->isPlaying());
  // channel(1) carries the owner-paused sound, which the window resume leaves paused.
  EXPECT_TRUE(channel(1)->isPaused());
  EXPECT_TRUE(music()->isPlaying());
}

// Only what the pause held goes on: a one-shot that ended just before it
// (its channel not yet freed) is not played again, and a sound started
// during the pause is not restarted from its beginning.
TEST_F(SoundManagerTest, ResumingPlaysOnlyWhatThePauseHeld) {
  std::unique_ptr<Engine::cSound> ended(m_manager->startSound(m_tone.get(), false, true));
  // This voice has stopped before the pause, so the pause does not hold it and the resume must not
  // play it again.
  channel(0)->end();
  m_manager->setPaused(true);
  std::unique_ptr<Engine::cSound> started(m_manager->startSound(m_tone.get(), false, true));
  // started began during the pause. The resume must leave its play count at 1 rather than start it
  // over.
  ASSERT_EQ(channel(1)->plays, 1);

  m_manager->setPaused(false);
  EXPECT_FALSE(channel(0)->isPlaying());
  EXPECT_EQ(channel(0)->plays, 1);
  EXPECT_TRUE(channel(1)->isPlaying());
  EXPECT_EQ(channel(1)->plays, 1);
}

TEST_F(SoundManagerTest, SecondPauseLeavesVoicesButStillPausesMusic) {
  m_manager->setPaused(true);
  std::unique_ptr<Engine::cSound> started(m_manager->startSound(m_tone.get(), true, true));
  musicPlay("music/a.wav");
  ASSERT_TRUE(music()->isPlaying());
  // A second setPaused(true) while already paused leaves the sound started in between playing, yet
  // it still pauses music started after the first pause.
  m_manager->setPaused(true);
  EXPECT_TRUE(channel(0)->isPlaying());
  EXPECT_TRUE(music()->isPaused());
}

TEST_F(SoundManagerTest, MasterVolumeReachesEffectsAtUpdateAndLeavesMusic) {
  musicSetVolume(0.8f);
  m_manager->playMusic("music/a.wav");
  std::unique_ptr<Engine::cSound> sound(m_manager->startSound(m_tone.get(), true, true));
  m_manager->setVolume(0.5f);
  EXPECT_FLOAT_EQ(m_manager->getVolume(), 0.5f);
  // Master volume reaches a live voice only at update, so before update the gain is still 1.
  EXPECT_FLOAT_EQ(channel(0)->gain, 1.0f);
  m_manager->update(0.016f);
  EXPECT_FLOAT_EQ(channel(0)->gain, 0.5f);
  // Music keeps its own 0.8 volume, untouched by the master volume.
  EXPECT_FLOAT_EQ(music()->gain, 0.8f);
  EXPECT_FLOAT_EQ(musicGetVolume(), 0.8f);
}

TEST_F(SoundManagerTest, PlayByNameAndCreateSoundByNameNeedTheResourceManager) {
  // This fixture has no resource manager, so lookups by name find nothing: nothing plays and no
  // sound is made.
  m_manager->playByName("sounds/tone.wav");
  EXPECT_EQ(m_manager->getOneShotCount(), 0u);
  EXPECT_EQ(m_manager->createSoundByName("sounds/tone.wav", false), nullptr);
}

TEST_F(SoundManagerTest, MusicFollowsTheEnabledFlag) {
  m_manager->playMusic("music/a.wav");
  EXPECT_EQ(m_manager->getMusicName(), "music/a.wav");
  EXPECT_TRUE(music()->isPlaying());

  m_manager->setMusicEnabled(false);
  // With music disabled the voice loses its buffer, and a later playMusic only records the name.
  // Re-enabling plays the recorded track, which the 2 channels at 11025 Hz show to be b.wav.
  m_manager->applyMusicEnabled(true);
  EXPECT_FALSE(music()->hasBuffer());
  m_manager->playMusic("music/b.wav");
  EXPECT_EQ(m_manager->getMusicName(), "music/b.wav");
  EXPECT_FALSE(music()->hasBuffer());

  m_manager->setMusicEnabled(true);
  m_manager->applyMusicEnabled(false);
  EXPECT_TRUE(music()->isPlaying());
  auto* buffer = dynamic_cast<FakeBuffer*>(music()->buffer);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->channels, 2);
  EXPECT_EQ(buffer->frequency, 11025);
}

TEST_F(SoundManagerTest, MusicPlayer) {
  musicSetVolume(0.3f);
  EXPECT_FLOAT_EQ(musicGetVolume(), 0.3f);
  musicPause(true);  // no track: nothing
  EXPECT_EQ(music()->state, FakeSource::Initial);

  musicPlay("music/a.wav");
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->gain, 0.3f);
  musicPause(false);  // never paused: nothing
  EXPECT_EQ(music()->plays, 1);

  musicPlay("music/a.wav");  // the same track starts again
  EXPECT_EQ(music()->plays, 2);

  // A missing track detaches the old buffer and stops the voice rather than going on with the
  // previous track.
  musicPlay("music/missing.wav");
  EXPECT_FALSE(music()->hasBuffer());
  EXPECT_EQ(music()->state, FakeSource::Stopped);

  musicPlay("music/b.wav");
  musicStop();
  EXPECT_FALSE(music()->hasBuffer());
  // Reset by hand so the next stop, with nothing attached, can be seen to leave the state
  // untouched.
  music()->state = FakeSource::Initial;
  musicStop();  // nothing attached: nothing
  EXPECT_EQ(music()->state, FakeSource::Initial);
}

TEST_F(SoundManagerTest, SoundsMayOutliveTheManager) {
  Engine::cSound* sound = m_manager->startSound(m_tone.get(), true, true);
  m_manager.reset();
  // After the manager is gone the sound reports not playing and cannot be started. Deleting it
  // afterwards must still work, and the music volume then reads 0.
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(sound->play());
  delete sound;
  EXPECT_EQ(musicGetVolume(), 0.0f);
}

TEST(SoundResource, WithoutADeviceNothingIsRead) {
  // No device factory is set in this test, so the resource is expected never to open the file.
  cMemoryFileManager files;
  files.files["sounds/tone.wav"] = toneWave(100);
  Engine::cSoundResource sound("sounds/tone.wav");
  EXPECT_EQ(sound.getAudioBuffer(), nullptr);
  EXPECT_EQ(files.opened, 0);
}

}  // namespace

TEST(SoundAssertions, VolumesOutsideZeroToOneAreProgrammingErrors) {
  // The threadsafe style runs each death check in a freshly started copy of the test binary, which
  // runs this test again and so sets the fake factory in the child too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Engine::setAudioDeviceFactory(makeFakeDevice);
  // Each death is matched against the text of the assertion that fails: a volume outside [0, 1],
  // or a null sound.
  EXPECT_DEATH(
      {
        Engine::cSoundManager manager;
        manager.setVolume(1.5f);
      },
      "\\(0.0f<=volume\\) && \\(volume<=1.0f\\)");
  EXPECT_DEATH(musicSetVolume(-0.1f), "\\(0.0f<=volume\\) && \\(volume<=1.0f\\)");
  EXPECT_DEATH(
      {
        Engine::cSoundManager manager;
        manager.playSound(nullptr);
      },
      "sound != NULL");
  // Cleared so that the fake factory does not carry into tests that follow.
  Engine::setAudioDeviceFactory(nullptr);
}
