// The kit's file over the engine's files: opening, reading and the position.
#include "common/pyrofile.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

// 4 GiB and a byte, none of it on the disk.
constexpr std::uint64_t kHugeSize = (std::uint64_t{1} << 32) + 1;

class cPyroFile : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    write("particles/six.bin", "abcdef");
    write("particles/four.bin", "WXYZ");
    TestSupport::writeSparseFile(m_folders.data + "particles/huge.bin", kHugeSize);
    start();
  }
};

TEST_F(cPyroFile, ReadsWhatTheFileHoldsAndCountsItsPosition) {
  PyroParticles::cPyroFile file("particles/six.bin");
  ASSERT_TRUE(file.IsOpen());
  char buffer[10] = {};
  EXPECT_EQ(file.Read(buffer, 10), 6);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  EXPECT_EQ(file.Read(buffer, 10), 0);
}

TEST_F(cPyroFile, OpeningAnotherPathStartsAgainAndNullCloses) {
  PyroParticles::cPyroFile file;
  EXPECT_FALSE(file.IsOpen());
  char buffer[4] = {};
  EXPECT_EQ(file.Read(buffer, 4), 0);
  EXPECT_EQ(file.Seek(0, PyroParticles::kSeekStart), -1);
  ASSERT_TRUE(file.Open("particles/six.bin"));
  file.Read(buffer, 3);
  ASSERT_TRUE(file.Open("particles/four.bin"));
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "WXYZ");
  EXPECT_FALSE(file.Open(nullptr));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open("particles/none.bin"));
}

TEST_F(cPyroFile, SeekKeepsTheFilesRealPosition) {
  PyroParticles::cPyroFile file("particles/six.bin");
  EXPECT_EQ(file.Seek(0, PyroParticles::kSeekEnd), 6);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(file.Seek(-2, PyroParticles::kSeekCurrent), 4);
  char buffer[4] = {};
  EXPECT_EQ(file.Read(buffer, 4), 2);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(file.Seek(1, 7), 1) << "any other origin counts from the start";
}

// The kit learns an effect file's size from the end's position: a file of
// 4 GiB and a byte must not pass for one of a byte.
TEST_F(cPyroFile, PositionsPastFourGiBAreWhole) {
  const auto size = static_cast<std::int64_t>(kHugeSize);
  PyroParticles::cPyroFile file("particles/huge.bin");
  EXPECT_EQ(file.Seek(0, PyroParticles::kSeekEnd), size);
  EXPECT_EQ(file.Tell(), size);
  EXPECT_EQ(file.Seek(-1, PyroParticles::kSeekCurrent), size - 1);
  char byte = 'x';
  EXPECT_EQ(file.Read(&byte, 4), 1);
  EXPECT_EQ(file.Tell(), size);
}

}  // namespace
}  // namespace SystemTest
