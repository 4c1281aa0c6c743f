// The sound tool: every sound of the catalogue is a wave file the engine
// reads, the program writes what it is asked for, and one of its sounds
// plays through files, resources and the sound manager on OpenAL's null
// output.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "catalogue.h"
#include "files/file_manager.h"
#include "math/encoding.h"
#include "resource/pcmwave.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/audio_openal.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "test_support.h"
#include "wave_writer.h"

namespace {

// An open file over bytes in memory, for the wave reader.
class cBytesFile : public Engine::iFile {
 public:
  explicit cBytesFile(const std::string& bytes) : m_bytes(bytes) {}
  Int getSize() override { return Int(m_bytes.size()); }
  Int seek(Int, Int) override { return 0; }
  Int read(void* buffer, Int size) override {
    const Int count = std::min(size, Int(m_bytes.size()) - m_position);
    std::copy_n(m_bytes.data() + m_position, count, static_cast<char*>(buffer));
    m_position += count;
    return count;
  }
  Int write(const void*, Int) override { return 0; }
  void close() override {}

 private:
  const std::string& m_bytes;
  Int m_position = 0;
};

TEST(WaveWriter, WritesTheCanonicalHeader) {
  const std::string file = SoundGen::encodeWave({0.0f, 1.0f, -1.0f, 2.0f}, {2, 11025, 16});
  ASSERT_EQ(file.size(), 44u + 8u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(file.substr(36, 4), "data");
  // 1.0 and the clipped 2.0 give the same top sample; -1.0 its negative.
  EXPECT_EQ(file.substr(46, 2), "\xFF\x7F");
  EXPECT_EQ(file.substr(48, 2), "\x01\x80");
  EXPECT_EQ(file.substr(50, 2), "\xFF\x7F");
  const std::string eight = SoundGen::encodeWave({0.0f, 1.0f, -1.0f}, {1, 8000, 8});
  EXPECT_EQ(eight.substr(44), "\x80\xFF\x01");
}

TEST(Catalogue, EverySoundDecodesAsItsFormatAndIsAudible) {
  std::set<std::string> names;
  for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) {
    SCOPED_TRACE(recipe.name);
    EXPECT_TRUE(names.insert(recipe.name).second);
    const std::string bytes = SoundGen::renderSound(recipe);
    EXPECT_EQ(bytes, SoundGen::renderSound(recipe));  // deterministic
    cBytesFile file(bytes);
    Engine::cPcmWave wave;
    ASSERT_TRUE(wave.read(file));
    EXPECT_EQ(wave.getChannels(), Int(recipe.format.channels));
    EXPECT_EQ(wave.getFrequency(), Int(recipe.format.rate));
    EXPECT_EQ(wave.getBits(), Int(recipe.format.bits));
    const Int bytes_per_sample = wave.getBits() / 8;
    const Int frames = wave.getSize() / bytes_per_sample;
    EXPECT_GT(frames, Int(recipe.format.rate / 50));  // at least 20 ms
    EXPECT_LT(frames, Int(recipe.format.rate * 15));  // short enough to load whole
    double energy = 0.0;
    for (Int i = 0; i < frames; ++i) {
      const std::uint8_t* p = wave.getData() + i * bytes_per_sample;
      const double s = bytes_per_sample == 1 ? (p[0] - 128) / 128.0 : std::int16_t(p[0] | (p[1] << 8)) / 32768.0;
      energy += s * s;
    }
    EXPECT_GT(std::sqrt(energy / frames), 0.02);
  }
  EXPECT_EQ(SoundGen::findSound("sounds/none.wav"), nullptr);
}

int runTool(const std::string& arguments) {
  const int status = std::system((std::string(SOUNDGEN_PROGRAM) + " " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundGenProgram, WritesTheNamedSoundsOnly) {
  const std::string folder = TestSupport::freshDir("tool");
  ASSERT_EQ(runTool(folder + " sounds/click.wav music/menu.wav"), 0);
  EXPECT_EQ(TestSupport::readFile(folder + "sounds/click.wav"),
            SoundGen::renderSound(*SoundGen::findSound("sounds/click.wav")));
  EXPECT_TRUE(TestSupport::fileExists(folder + "music/menu.wav"));
  EXPECT_FALSE(TestSupport::fileExists(folder + "sounds/victory.wav"));
  EXPECT_EQ(runTool(folder + " sounds/none.wav"), 1);
  EXPECT_EQ(runTool(""), 2);
}

// The number of OpenAL sources of the open device that are playing.
int playingSources() {
  int playing = 0;
  for (ALuint id = 1; id < 256; ++id) {
    if (!alIsSource(id)) continue;
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++playing;
  }
  return playing;
}

TEST(SoundGenData, PlaysThroughFilesResourcesAndTheSoundManager) {
  const std::string root = TestSupport::freshDir("root");
  TestSupport::writeFile(root + "data/sys/constants.xml",
                         "<constants><game app_directory=\"soundgen-test\" window_title=\"T\"/></constants>");
  ASSERT_EQ(runTool(root + "data sounds/click.wav music/menu.wav"), 0);

  Engine::cFileManager files(utf8ToUtf16(root.data(), root.size()), "pack", nullptr);
  Engine::cResourceManager resources;
  Engine::cSoundManager sound;
  ASSERT_TRUE(sound.isInitialized()) << "needs ALSOFT_DRIVERS=null";

  Engine::cSoundResource* click = resources.getSound("Sounds/Click.WAV");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->getName(), "sounds/click.wav");
  auto* buffer = dynamic_cast<Engine::cAudioBufferAL*>(click->getAudioBuffer());
  ASSERT_NE(buffer, nullptr);
  ALint bits = 0;
  alGetBufferi(buffer->getId(), AL_BITS, &bits);
  EXPECT_EQ(bits, 8);

  sound.playByName("sounds/click.wav");
  EXPECT_EQ(sound.getOneShotCount(), 1u);
  sound.playMusic("music/menu.wav");
  EXPECT_EQ(playingSources(), 2);

  Engine::cSoundResource* ogg = resources.getSound("sounds/click.ogg");
  EXPECT_EQ(ogg->getType(), Engine::RT_SOUND);
  EXPECT_EQ(ogg->getAudioBuffer(), nullptr);
  EXPECT_EQ(resources.getSound("sounds/click.ogg"), ogg);
  sound.playByName("sounds/click.ogg");
  EXPECT_EQ(sound.getOneShotCount(), 1u);

  sound.setPaused(true);
  EXPECT_EQ(playingSources(), 0);
  sound.setPaused(false);
  EXPECT_EQ(playingSources(), 2);
}

}  // namespace
