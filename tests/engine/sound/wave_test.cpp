// The wave reader over files built byte by byte: what it accepts, what it
// refuses, that nothing trusts the sizes the file claims, and that the
// samples go to the buffer in pieces, never read whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "resource/pcmwave.h"
#include "sound_fixtures.h"
#include "test_sound.h"

using namespace SoundTest;

namespace {

// The bound the table's files are read under.
constexpr Int kBound = 1 << 20;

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
  // Reads the header; the samples, when it is accepted.
  Bool read(const std::string& bytes) {
    m_file = std::make_unique<cMemoryFile>(bytes);
    if (!m_wave.read(*m_file, "sounds/test.wav", kBound)) return false;
    m_samples = TestSupport::sentSamples(m_wave);
    return true;
  }
  std::unique_ptr<cMemoryFile> m_file;
  Engine::cPcmWave m_wave;
  std::string m_samples;
};

TEST_F(WaveTest, CanonicalHeaderDecodesFormatAndSamples) {
  const std::string file = wave(2, 44100, 16, std::string(40, '\x11'));
  ASSERT_EQ(file.size(), 44u + 40u);
  ASSERT_TRUE(read(file));
  EXPECT_EQ(m_wave.getChannels(), 2);
  EXPECT_EQ(m_wave.getFrequency(), 44100);
  EXPECT_EQ(m_wave.getBits(), 16);
  ASSERT_EQ(m_wave.getSize(), 40);
  EXPECT_EQ(m_samples, std::string(40, '\x11'));
}

TEST_F(WaveTest, LongerFmtBodyIsReadWhole) {
  for (unsigned size : {18u, 40u, 1023u}) {
    SCOPED_TRACE(size);
    const std::string file = riff(chunk("fmt ", fmtBody(1, 22050, 8, size)) + chunk("data", "abc"));
    ASSERT_TRUE(read(file));
    EXPECT_EQ(m_wave.getBits(), 8);
    EXPECT_EQ(m_wave.getFrequency(), 22050);
    EXPECT_EQ(m_wave.getChannels(), 1);
    EXPECT_EQ(m_samples, "abc");
  }
}

TEST_F(WaveTest, RefusesFilesOutsideTheAcceptedLayout) {
  const std::string fmt = chunk("fmt ", fmtBody(1, 22050, 16));
  const std::string data = chunk("data", "abcd");
  const std::string over = wave(1, 22050, 16, std::string(kBound - 44 + 2, '\0'));
  const struct {
    const char* what;
    std::string bytes;
    bool unread = false;  // refused before a byte of it is read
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
      // Larger than the reader may take: its samples, or what lies after.
      {"samples over the bound", over, true},
      {"a chunk after the data passing the bound", wave(1, 22050, 16, "ab") + chunk("LIST", std::string(kBound, ' ')),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(read(c.bytes));
    EXPECT_EQ(m_wave.getSize(), 0);
    TestSupport::cRecordingBuffer buffer;
    EXPECT_FALSE(m_wave.upload(buffer));
    EXPECT_EQ(buffer.size, -1);
    if (c.unread) {
      EXPECT_EQ(m_file->bytesRead(), 0);
    }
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
  ASSERT_TRUE(m_wave.read(file, "sounds/test.wav", kBound));
  TestSupport::cRecordingBuffer buffer;
  EXPECT_FALSE(m_wave.upload(buffer));
  EXPECT_NE(logged().find("'sounds/test.wav': the samples could not be read whole."), std::string::npos);
}

// A file at its bound is read; one byte more is refused.
TEST_F(WaveTest, FileAtItsBoundIsRead) {
  ASSERT_TRUE(read(wave(2, 44100, 16, std::string(kBound - 44, '\x44'))));
  EXPECT_EQ(m_wave.getSize(), kBound - 44);
  EXPECT_EQ(m_samples.size(), std::size_t(kBound - 44));
  EXPECT_FALSE(read(wave(2, 44100, 16, std::string(kBound - 44 + 4, '\x44'))));
  EXPECT_EQ(logged(), "(EE) Wave file 'sounds/test.wav': larger than the 1048576 bytes it may take.\n");
}

// The samples reach the buffer in pieces, in order, each read from the file
// as it is sent: the reader never holds them whole beside the buffer's
// copy. The buffer is given its length first.
TEST_F(WaveTest, SamplesAreSentInPiecesNeverReadWhole) {
  constexpr Int kPiece = Engine::cPcmWave::kPieceBytes;
  const struct {
    Int bytes;
    std::size_t pieces;
  } cases[] = {{0, 0}, {2, 1}, {kPiece - 2, 1}, {kPiece, 1}, {kPiece + 2, 2}, {3 * kPiece + 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string samples(std::size_t(c.bytes), '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = char(i * 7 + i / 4099);
    cMemoryFile file(wave(1, 22050, 16, samples));
    ASSERT_TRUE(m_wave.read(file, "sounds/test.wav", 4 * kPiece));
    TestSupport::cRecordingBuffer buffer;
    ASSERT_TRUE(m_wave.upload(buffer));
    EXPECT_EQ(buffer.size, c.bytes);
    EXPECT_EQ(buffer.pieces.size(), c.pieces);
    EXPECT_TRUE(buffer.in_order);
    EXPECT_LE(buffer.largestPiece(), kPiece);
    EXPECT_TRUE(buffer.samples == samples);
    EXPECT_LE(file.largestRead(), kPiece);
    EXPECT_EQ(file.bytesRead(), 44 + c.bytes);
  }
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
    EXPECT_EQ(m_wave.getSize(), 0);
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
    EXPECT_EQ(m_samples, "12345");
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
  EXPECT_EQ(m_samples, "second..");
  m_wave.clear();
  TestSupport::cRecordingBuffer buffer;
  EXPECT_FALSE(m_wave.upload(buffer));
  EXPECT_EQ(m_wave.getSize(), 0);
  EXPECT_EQ(m_wave.getBits(), 0);
  EXPECT_EQ(m_wave.getFrequency(), 0);
  EXPECT_EQ(m_wave.getChannels(), 0);
}

TEST_F(WaveTest, LoadGoesThroughTheFileManager) {
  cMemoryFileManager files;
  files.files["sounds/a.wav"] = wave(1, 22050, 16, "abcd");
  EXPECT_TRUE(m_wave.load("sounds/a.wav", kBound));
  EXPECT_EQ(m_wave.getSize(), 4);
  EXPECT_EQ(TestSupport::sentSamples(m_wave), "abcd");
  EXPECT_FALSE(m_wave.load("sounds/missing.wav", kBound));
  EXPECT_EQ(TestSupport::sentSamples(m_wave), "");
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
