// The OpenAL back end on OpenAL Soft's silent "null" output: buffer formats,
// voices and their states, and the objects that outlive the device; a voice
// playing to its end on an output the test mixes itself.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <memory>

#include "loopback_audio.h"
#include "sound/audio_openal.h"
#include "sound_fixtures.h"

namespace {

class OpenALTest : public ::testing::Test {
 protected:
  // Each test opens the device and closes it in TearDown; this needs OpenAL Soft's null driver on
  // a machine without output.
  void SetUp() override { ASSERT_TRUE(Engine::createAudioDevice()) << "needs ALSOFT_DRIVERS=null"; }
  void TearDown() override { Engine::destroyAudioDevice(); }

  // Casts to the OpenAL buffer class so its name can be read; create sets the format and length,
  // and upload sends the bytes. Failures are only expectations, so the buffer is returned even
  // then.
  std::unique_ptr<Engine::cAudioBufferAL> makeBuffer(Int rate, Int bits, Int channels, const std::string& bytes) {
    std::unique_ptr<Engine::cAudioBufferAL> buffer(
        static_cast<Engine::cAudioBufferAL*>(Engine::g_audio_device->createBuffer()));
    EXPECT_TRUE(buffer->create(rate, bits, channels, Int(bytes.size())));
    EXPECT_TRUE(buffer->upload(bytes.data(), Int(bytes.size())));
    return buffer;
  }
  std::unique_ptr<Engine::iAudioSource> makeSource() {
    return std::unique_ptr<Engine::iAudioSource>(Engine::g_audio_device->createSource());
  }
};

// The value starts at -1 so a failed query shows up as a mismatch.
ALint bufferValue(UInt buffer, ALenum what) {
  ALint value = -1;
  alGetBufferi(buffer, what, &value);
  return value;
}

// With the distance model AL_NONE, a voice's position does not attenuate it.
TEST_F(OpenALTest, DeviceIsCurrentWithDistanceAttenuationOff) {
  EXPECT_NE(Engine::g_audio_device, nullptr);
  EXPECT_NE(alcGetCurrentContext(), nullptr);
  EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE);
}

// Each case sends 8 zero bytes and reads frequency, bits and channels back from OpenAL itself
// rather than from the engine object.
TEST_F(OpenALTest, BufferFormatFollowsChannelsAndBits) {
  const struct {
    Int rate, bits, channels, bytes;
    ALint al_bits, al_channels;
  } cases[] = {
      {22050, 8, 1, 8, 8, 1},
      {44100, 16, 2, 8, 16, 2},
      {11025, 16, 1, 8, 16, 1},
      {8000, 8, 2, 8, 8, 2},
      {8000, 24, 3, 8, 16, 2},  // only 1 channel and 8 bits are told apart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    auto buffer = makeBuffer(c.rate, c.bits, c.channels, std::string(std::size_t(c.bytes), '\0'));
    EXPECT_EQ(bufferValue(buffer->getId(), AL_FREQUENCY), c.rate);
    EXPECT_EQ(bufferValue(buffer->getId(), AL_BITS), c.al_bits);
    EXPECT_EQ(bufferValue(buffer->getId(), AL_CHANNELS), c.al_channels);
  }
}

TEST_F(OpenALTest, CreatingTwiceLeavesOneBuffer) {
  auto buffer = makeBuffer(22050, 16, 1, std::string(4, '\0'));
  const UInt first = buffer->getId();
  ASSERT_TRUE(buffer->create(44100, 8, 2, 4));
  // After the second create, the first name may still be valid only if it is the current one.
  EXPECT_FALSE(alIsBuffer(first) && first != buffer->getId());
  EXPECT_TRUE(alIsBuffer(buffer->getId()));
}

TEST_F(OpenALTest, RefusedSamplesMakeUploadFail) {
  std::unique_ptr<Engine::iAudioBuffer> buffer(Engine::g_audio_device->createBuffer());
  // create accepts the size; the refusal comes at upload.
  ASSERT_TRUE(buffer->create(22050, 16, 2, 3));
  EXPECT_FALSE(buffer->upload("abc", 3));  // not a whole stereo frame
  // The same object is reused: a zero rate passes create but fails upload.
  ASSERT_TRUE(buffer->create(0, 16, 1, 2));
  EXPECT_FALSE(buffer->upload("ab", 2));  // no sample rate
}

// A block given its length first takes its samples piece by piece, each
// within it in whole frames; what lies outside is refused.
TEST_F(OpenALTest, BlockGivenItsLengthIsFilledInPieces) {
  std::unique_ptr<Engine::cAudioBufferAL> buffer(
      static_cast<Engine::cAudioBufferAL*>(Engine::g_audio_device->createBuffer()));
  ASSERT_TRUE(buffer->create(44100, 16, 2, 16));
  // Uploading null with a length reserves the whole 16-byte block, so AL_SIZE is 16 before any
  // piece arrives.
  ASSERT_TRUE(buffer->upload(nullptr, 16));
  EXPECT_EQ(bufferValue(buffer->getId(), AL_SIZE), 16);
  const struct {
    Int offset, bytes;
    bool taken;
  } pieces[] = {{0, 8, true}, {8, 8, true}, {4, 4, true}, {12, 8, false}, {2, 4, false}, {4, 3, false}, {-4, 4, false}};
  const std::string samples(8, '\x55');
  for (const auto& piece : pieces) {
    SCOPED_TRACE(testing::Message() << piece.offset << " + " << piece.bytes);
    EXPECT_EQ(buffer->uploadPiece(piece.offset, samples.data(), piece.bytes), piece.taken);
  }
  // Pieces never change the block's length.
  EXPECT_EQ(bufferValue(buffer->getId(), AL_SIZE), 16);
}

TEST_F(OpenALTest, SourceBufferLoopingGainAndPitch) {
  auto source = makeSource();
  ASSERT_NE(source, nullptr);
  auto buffer = makeBuffer(22050, 16, 1, std::string(200, '\0'));
  EXPECT_FALSE(source->hasBuffer());
  source->setBuffer(buffer.get());
  EXPECT_TRUE(source->hasBuffer());
  source->setLooping(true);
  EXPECT_TRUE(source->isLooping());
  source->setVolume(0.25f);
  EXPECT_FLOAT_EQ(source->getVolume(), 0.25f);
  source->setPitch(1.5f);
  EXPECT_FLOAT_EQ(source->getPitch(), 1.5f);
  // Detaching clears the source's buffer, so hasBuffer is false again.
  source->detachBuffer();
  EXPECT_FALSE(source->hasBuffer());
}

// Looping, the voice cannot end by itself between the calls.
TEST_F(OpenALTest, PlayPauseAndStop) {
  auto source = makeSource();
  // 441 frames of 16-bit mono are 882 bytes.
  auto buffer = makeBuffer(22050, 16, 1, std::string(441 * 2, '\0'));  // 20 ms
  source->setBuffer(buffer.get());
  EXPECT_FALSE(source->isPlaying());
  source->setLooping(true);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  source->pause();
  EXPECT_TRUE(source->isPaused());
  EXPECT_FALSE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
  // The buffer, declared after the source, is destroyed first, so it is detached here before that.
  source->detachBuffer();
}

TEST_F(OpenALTest, ObjectsDeletedAfterTheDeviceClosedLeaveOpenALAlone) {
  auto source = makeSource();
  auto buffer = makeBuffer(22050, 16, 1, std::string(4, '\0'));
  // Closing the device first means the resets below run with no current context and must not reach
  // OpenAL.
  Engine::destroyAudioDevice();
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
  source.reset();
  buffer.reset();
  // A new device starts with names of its own.
  ASSERT_TRUE(Engine::createAudioDevice());
  auto fresh = makeBuffer(22050, 16, 1, std::string(4, '\0'));
  EXPECT_TRUE(alIsBuffer(fresh->getId()));
}

TEST_F(OpenALTest, NoBufferCanBeMadeWithoutADevice) {
  Engine::destroyAudioDevice();
  // Objects built directly fail to create without a device, and the name stays 0.
  Engine::cAudioBufferAL buffer;
  EXPECT_FALSE(buffer.create(22050, 16, 1, 4));
  EXPECT_EQ(buffer.getId(), 0u);
  Engine::cAudioSourceAL source;
  EXPECT_FALSE(source.create());
  // The device is reopened before the test ends.
  ASSERT_TRUE(Engine::createAudioDevice());
}

// On an output the test mixes, the voice ends when its last frame is played.
TEST(OpenALVoice, PlayedToItsEndIsNeitherPlayingNorPaused) {
  // It is created before the device, so createAudioDevice goes through the loopback factory.
  SoundTest::cLoopbackAudio audio;
  ASSERT_TRUE(Engine::createAudioDevice());
  {
    std::unique_ptr<Engine::iAudioSource> source(Engine::g_audio_device->createSource());
    std::unique_ptr<Engine::iAudioBuffer> buffer(Engine::g_audio_device->createBuffer());
    const std::string samples(441 * 2, '\0');  // 20 ms
    ASSERT_TRUE(buffer->create(SoundTest::cLoopbackAudio::kRate, 16, 1, Int(samples.size())));
    ASSERT_TRUE(buffer->upload(samples.data(), Int(samples.size())));
    source->setBuffer(buffer.get());
    source->play();
    // 400 of the buffer's 441 frames leave it playing; 100 more pass its end.
    audio.play(400);
    EXPECT_TRUE(source->isPlaying());
    audio.play(100);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    source->detachBuffer();
  }
  // The device closes while the loopback factory is still installed, before audio's destructor
  // clears it.
  Engine::destroyAudioDevice();
}

TEST(AudioDevice, FactoryStandsInForThePlatformDevice) {
  Engine::setAudioDeviceFactory(SoundTest::makeFakeDevice);
  ASSERT_TRUE(Engine::createAudioDevice());
  EXPECT_NE(dynamic_cast<SoundTest::FakeDevice*>(Engine::g_audio_device), nullptr);
  Engine::destroyAudioDevice();
  EXPECT_EQ(Engine::g_audio_device, nullptr);
  // Clearing the factory makes later devices come from the platform again.
  Engine::setAudioDeviceFactory(nullptr);
}

}  // namespace
