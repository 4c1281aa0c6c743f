// The sound tool: every sound of the catalogue is a wave file the engine
// reads, the program writes what it is asked for, and one of its sounds
// plays through files, resources and the sound manager on OpenAL's null
// output.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "catalogue.h"
#include "levels.h"
#include "files/file_manager.h"
#include "math/encoding.h"
#include "resource/pcmwave.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/audio_openal.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "test_sound.h"
#include "test_support.h"
#include "wave_writer.h"

namespace {

// An open file over bytes in memory, for the wave reader.
class cBytesFile : public Engine::iFile {
 public:
  explicit cBytesFile(const std::string& bytes) : m_bytes(bytes) {}
  LongLong getSize() override { return LongLong(m_bytes.size()); }
  LongLong seek(LongLong, Int) override { return 0; }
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

// The samples of a mono wave whose header was read, in -1..1.
std::vector<float> samplesOf(Engine::cPcmWave& wave) {
  const Int bytes_per_sample = wave.getBits() / 8;
  const std::string bytes = TestSupport::sentSamples(wave);
  std::vector<float> samples;
  for (std::size_t i = 0; i + std::size_t(bytes_per_sample) <= bytes.size(); i += std::size_t(bytes_per_sample)) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + i);
    samples.push_back(bytes_per_sample == 1 ? float(p[0] - 128) / 128.0f
                                            : float(std::int16_t(p[0] | (p[1] << 8))) / 32768.0f);
  }
  return samples;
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
    ASSERT_TRUE(wave.read(file, recipe.name, kMaxMusicFileBytes));
    EXPECT_EQ(wave.getChannels(), Int(recipe.format.channels));
    EXPECT_EQ(wave.getFrequency(), Int(recipe.format.rate));
    EXPECT_EQ(wave.getBits(), Int(recipe.format.bits));
    const std::vector<float> samples = samplesOf(wave);
    const std::size_t frames = samples.size();
    EXPECT_GT(frames, recipe.format.rate / 50);  // at least 20 ms
    EXPECT_LT(frames, recipe.format.rate * 15);  // short enough to load whole
    double energy = 0.0;
    for (float s : samples) energy += double(s) * s;
    EXPECT_GT(std::sqrt(energy / double(frames)), 0.02);
  }
  EXPECT_EQ(SoundGen::findSound("sounds/none.wav"), nullptr);
}

// Every file the game's sound table, buttons, worlds and shop play.
TEST(Catalogue, HoldsEveryFileTheGamePlays) {
  const char* const names[] = {
      "build_tower", "upgrade_tower", "sell_tower", "repair_tower", "explode_tower", "ready_to_upgrade", "lost_life",
      "defeat", "victory", "boss_horn", "air_siren", "tank_fire", "tank_fire_2", "cog_pop_1", "cog_pop_2", "cog_pop_3",
      "cog_scatter", "explode_ground_1", "explode_ground_2", "metal_clang", "explode_air", "loop_march",
      "loop_skitter", "loop_hauler", "loop_crawler", "loop_bastion", "loop_propeller", "count_tick", "count_done",
      "bolt_fire", "longshot_fire", "mortar_blast", "quake_blast", "rust_blast", "frost_fire", "ember_fire",
      "harpoon_fire", "flak_fire", "storm_fire", "shell_fire", "shell_heavy_fire", "dart_fire", "bomb_blast", "click",
      "select", "world_intro_0", "world_intro_1", "shop_star", "shop_unlock"};
  for (const char* name : names) EXPECT_NE(SoundGen::findSound(std::string("sounds/") + name + ".wav"), nullptr) << name;
  EXPECT_NE(SoundGen::findSound("music/menu.wav"), nullptr);
  EXPECT_EQ(SoundGen::catalogue().size(), std::size(names) + 1);
}

// The mix: each kind's loudness (the RMS of its loudest 50 ms, in dB of full
// scale) lies in its band, read back from the written files. Blasts stand
// out, shots and the interface below them, the menu music under those, and
// the engine loops, which play under the whole battle, lowest; none clips.
TEST(Catalogue, EveryKindOfSoundIsLevelledToItsBand) {
  struct Band {
    SoundGen::SoundKind kind;
    const char* name;
    double low_db, high_db;
    int count;  // sounds of the kind
  };
  const Band bands[] = {
      {SoundGen::SoundKind::Explosion, "explosions", -13.0, -11.0, 13},
      {SoundGen::SoundKind::Shot, "shots", -16.0, -14.0, 12},
      {SoundGen::SoundKind::Interface, "interface", -17.0, -15.0, 18},
      {SoundGen::SoundKind::Music, "music", -19.0, -17.0, 1},
      {SoundGen::SoundKind::Engine, "engines", -23.0, -21.0, 6},
  };
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    int count = 0;
    for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) {
      if (recipe.kind != band.kind) continue;
      ++count;
      const std::string bytes = SoundGen::renderSound(recipe);
      cBytesFile file(bytes);
      Engine::cPcmWave wave;
      ASSERT_TRUE(wave.read(file, recipe.name, kMaxMusicFileBytes)) << recipe.name;
      const std::vector<float> samples = samplesOf(wave);
      const double db = 20.0 * std::log10(SoundGen::loudness(samples, recipe.format.rate));
      EXPECT_GE(db, band.low_db) << recipe.name;
      EXPECT_LE(db, band.high_db) << recipe.name;
      float peak = 0.0f;
      for (float s : samples) peak = std::max(peak, std::fabs(s));
      EXPECT_LT(peak, 0.99f) << recipe.name;
    }
    EXPECT_EQ(count, band.count);
  }
}

TEST(Levels, LoudnessIsTheLoudestFiftyMillisecondsAndTheLevelStopsShortOfClipping) {
  const std::uint32_t rate = 1000;  // a window of 50 samples
  std::vector<float> quiet_then_loud(200, 0.1f);
  std::fill(quiet_then_loud.begin() + 120, quiet_then_loud.begin() + 170, -0.5f);
  EXPECT_NEAR(SoundGen::loudness(quiet_then_loud, rate), 0.5f, 1e-5f);
  EXPECT_NEAR(SoundGen::loudness(std::vector<float>(20, 0.25f), rate), 0.25f, 1e-6f);  // shorter than the window
  EXPECT_EQ(SoundGen::loudness({}, rate), 0.0f);

  const float engine = SoundGen::kindLoudness(SoundGen::SoundKind::Engine);
  EXPECT_NEAR(SoundGen::loudness(SoundGen::levelled(quiet_then_loud, rate, SoundGen::SoundKind::Engine), rate), engine,
              1e-5f);
  // One spike over a faint hum: its level would clip, so the spike stops at the limit.
  std::vector<float> spike(200, 0.001f);
  spike[100] = 0.5f;
  const std::vector<float> limited = SoundGen::levelled(spike, rate, SoundGen::SoundKind::Explosion);
  EXPECT_NEAR(limited[100], SoundGen::kLevelPeak, 1e-6f);
  EXPECT_LT(SoundGen::loudness(limited, rate), SoundGen::kindLoudness(SoundGen::SoundKind::Explosion));
  EXPECT_EQ(SoundGen::levelled(std::vector<float>(10, 0.0f), rate, SoundGen::SoundKind::Shot),
            std::vector<float>(10, 0.0f));
}

// Looping sounds run on from their last sample into their first no harder
// than from one sample to the next anywhere inside, and last at least half a
// second.
TEST(Catalogue, LoopsAreSeamless) {
  for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) {
    const std::string name = recipe.name;
    if (name.find("/loop_") == std::string::npos) continue;
    SCOPED_TRACE(name);
    const std::vector<float> s = recipe.make(recipe.format.rate);
    ASSERT_GE(s.size(), recipe.format.rate / 2);
    float largest_step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest_step);
  }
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

TEST(SoundGenProgram, WritesTheWholeCatalogueWithItsManifest) {
  const std::string folder = TestSupport::freshDir("all");
  ASSERT_EQ(runTool("--all " + folder + "stage --manifest " + folder + "list.txt"), 0);
  std::string expected;
  for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) {
    expected += std::string(recipe.name) + "\n";
    EXPECT_TRUE(TestSupport::fileExists(folder + "stage/" + recipe.name)) << recipe.name;
  }
  EXPECT_EQ(TestSupport::readFile(folder + "list.txt"), expected);  // the catalogue is in name order
  EXPECT_EQ(runTool("--all " + folder + "stage"), 2);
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
  // The one-shot click lasts 50 ms and may end at any moment; a looping
  // click plays until it is stopped, however slow the machine.
  std::unique_ptr<Engine::cSound> looping(sound.createSoundByName("sounds/click.wav", true));
  ASSERT_NE(looping, nullptr);
  ASSERT_TRUE(sound.playSound(looping.get()));
  sound.playMusic("music/menu.wav");
  EXPECT_GE(playingSources(), 2);

  Engine::cSoundResource* ogg = resources.getSound("sounds/click.ogg");
  EXPECT_EQ(ogg->getType(), Engine::RT_SOUND);
  EXPECT_EQ(ogg->getAudioBuffer(), nullptr);
  EXPECT_EQ(resources.getSound("sounds/click.ogg"), ogg);
  sound.playByName("sounds/click.ogg");
  EXPECT_EQ(sound.getOneShotCount(), 1u);

  sound.setPaused(true);
  EXPECT_EQ(playingSources(), 0);
  sound.setPaused(false);
  EXPECT_GE(playingSources(), 2);
  sound.stopSound(looping.get());
}

}  // namespace
