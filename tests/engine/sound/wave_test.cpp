// The wave reader over files built byte by byte: what it accepts, what it
// refuses, and that nothing trusts the sizes the file claims.
#include <gtest/gtest.h>

#include <algorithm>

#include "resource/pcmwave.h"
#include "sound_fixtures.h"

using namespace SoundTest;

namespace {

class WaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logToStderr();
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }
  std::string logged() {
    const std::string text = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    return text;
  }
  Bool read(const std::string& bytes) {
    cMemoryFile file(bytes);
    return m_wave.read(file, "sounds/test.wav");
  }
  Engine::cPcmWave m_wave;
};

TEST_F(WaveTest, CanonicalHeaderDecodesFormatAndSamples) {
  const std::string file = wave(2, 44100, 16, std::string(40, '\x11'));
  ASSERT_EQ(file.size(), 44u + 40u);
  ASSERT_TRUE(read(file));
  EXPECT_EQ(m_wave.getChannels(), 2);
  EXPECT_EQ(m_wave.getFrequency(), 44100);
  EXPECT_EQ(m_wave.getBits(), 16);
  ASSERT_EQ(m_wave.getSize(), 40);
  EXPECT_EQ(m_wave.getData()[39], 0x11);
}

TEST_F(WaveTest, LongerFmtBodyIsReadWhole) {
  for (unsigned size : {18u, 40u, 1023u}) {
    SCOPED_TRACE(size);
    const std::string file = riff(chunk("fmt ", fmtBody(1, 22050, 8, size)) + chunk("data", "abc"));
    ASSERT_TRUE(read(file));
    EXPECT_EQ(m_wave.getBits(), 8);
    EXPECT_EQ(m_wave.getFrequency(), 22050);
    EXPECT_EQ(m_wave.getChannels(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_wave.getData()), 3), "abc");
  }
}

TEST_F(WaveTest, RefusesFilesOutsideTheAcceptedLayout) {
  const std::string fmt = chunk("fmt ", fmtBody(1, 22050, 16));
  const std::string data = chunk("data", "abcd");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"big-endian RIFX", "RIFX" + riff(fmt + data).substr(4)},
      {"not WAVE", "RIFF" + u32(100) + "AVI " + fmt + data},
      {"Ogg", "OggS" + std::string(60, '\0')},
      {"chunk before fmt", riff(chunk("LIST", "info") + fmt + data)},
      {"LIST between fmt and data", riff(fmt + chunk("LIST", "INFOname") + data)},
      {"fact between fmt and data", riff(fmt + chunk("fact", u32(2)) + data)},
      {"no data chunk", riff(fmt)},
      {"fmt under 16 bytes", riff(chunk("fmt ", fmtBody(1, 22050, 16).substr(0, 14)) + data)},
      {"fmt body cut short", riff("fmt " + u32(16) + "12345678")},
      {"data header cut short", riff(fmt + "da")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(read(c.bytes));
    EXPECT_EQ(m_wave.getData(), nullptr);
    EXPECT_EQ(m_wave.getSize(), 0);
    // One line that names the file: a broken sound is otherwise just silence.
    const std::string line = logged();
    EXPECT_EQ(line.rfind("(EE) Wave file 'sounds/test.wav': ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  }
}

// A file whose samples cannot all be read (a damaged pack entry) is refused
// with a line, instead of playing what was read.
TEST_F(WaveTest, SamplesThatCannotBeReadWholeAreRefused) {
  class cFailingFile : public cMemoryFile {
   public:
    using cMemoryFile::cMemoryFile;
    Int read(void* buffer, Int size) override { return size > 100 ? 0 : cMemoryFile::read(buffer, size); }
  };
  cFailingFile file(wave(1, 22050, 16, std::string(400, '\x22')));
  EXPECT_FALSE(m_wave.read(file, "sounds/test.wav"));
  EXPECT_EQ(m_wave.getData(), nullptr);
  EXPECT_NE(logged().find("'sounds/test.wav': the samples could not be read whole."), std::string::npos);
}

// A 16-bit file cut at an odd byte keeps its whole samples: the audio back
// end refuses a buffer that ends inside a sample, and the sound would be
// silent.
TEST_F(WaveTest, DataIsCutToWholeSampleFrames) {
  const struct {
    Int channels;
    Int bits;
    std::size_t bytes;
    Int kept;
  } cases[] = {{1, 16, 7, 6}, {2, 16, 9, 8}, {2, 8, 5, 4}, {1, 8, 5, 5}, {2, 16, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " x " << c.bits << " bits, " << c.bytes << " bytes");
    ASSERT_TRUE(read(wave(c.channels, 22050, c.bits, std::string(c.bytes, '\x33'))));
    EXPECT_EQ(m_wave.getSize(), c.kept);
  }
}

TEST_F(WaveTest, HugeFmtChunkIsRefusedWithALogLine) {
  for (std::uint32_t size : {1024u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    const std::string file = riff("fmt " + u32(size) + fmtBody(1, 22050, 16, 1100) + chunk("data", "ab"));
    EXPECT_FALSE(read(file));
    EXPECT_EQ(m_wave.getData(), nullptr);
    const std::string line = logged();
    EXPECT_EQ(line.rfind("(EE) ", 0), 0u) << line;
    EXPECT_NE(line.find("sounds/test.wav"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  }
}

TEST_F(WaveTest, DataSizeBeyondTheFileIsClampedToTheBytesPresent) {
  const std::string head = riff(chunk("fmt ", fmtBody(1, 22050, 8)));
  for (std::uint32_t claimed : {10u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
    SCOPED_TRACE(claimed);
    ASSERT_TRUE(read(head + "data" + u32(claimed) + "12345"));
    ASSERT_EQ(m_wave.getSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_wave.getData()), 5), "12345");
  }
}

TEST_F(WaveTest, EmptyDataAndTrailingChunks) {
  ASSERT_TRUE(read(wave(1, 8000, 8, "")));
  EXPECT_EQ(m_wave.getSize(), 0);
  ASSERT_TRUE(read(wave(1, 8000, 8, "xy") + chunk("LIST", "trailing")));
  EXPECT_EQ(m_wave.getSize(), 2);
}

TEST_F(WaveTest, ReadingAgainReplacesTheSamplesAndClearForgetsEverything) {
  ASSERT_TRUE(read(wave(1, 8000, 8, "first")));
  ASSERT_TRUE(read(wave(2, 11025, 16, "second..")));
  EXPECT_EQ(m_wave.getSize(), 8);
  EXPECT_EQ(m_wave.getChannels(), 2);
  m_wave.clear();
  EXPECT_EQ(m_wave.getData(), nullptr);
  EXPECT_EQ(m_wave.getSize(), 0);
  EXPECT_EQ(m_wave.getBits(), 0);
  EXPECT_EQ(m_wave.getFrequency(), 0);
  EXPECT_EQ(m_wave.getChannels(), 0);
}

TEST_F(WaveTest, LoadGoesThroughTheFileManager) {
  cMemoryFileManager files;
  files.files["sounds/a.wav"] = wave(1, 22050, 16, "abcd");
  EXPECT_TRUE(m_wave.load("sounds/a.wav"));
  EXPECT_EQ(m_wave.getSize(), 4);
  EXPECT_FALSE(m_wave.load("sounds/missing.wav"));
  EXPECT_EQ(m_wave.getData(), nullptr);
}

TEST(WaveStream, CallbacksPassThroughToTheFile) {
  cMemoryFile file("0123456789");
  char buffer[4] = {};
  EXPECT_EQ(Engine::waveStreamRead(buffer, 3, 7, &file), 3u);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(Engine::waveStreamSeek(&file, (std::int64_t(1) << 32) + 5, 0), 5);
  EXPECT_EQ(Engine::waveStreamSeek(&file, 0, 3), -1);
  EXPECT_EQ(Engine::waveStreamTell(&file), 10);
  EXPECT_EQ(Engine::waveStreamClose(&file), 0);
  Engine::StreamSamples samples;
  EXPECT_FALSE(Engine::decodeStream(&samples));
  samples.free();
  EXPECT_EQ(samples.m_data, nullptr);
}

}  // namespace
