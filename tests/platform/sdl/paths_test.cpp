#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "test_support.h"

namespace {

TEST(Paths, UserDataHomeFollowsXdgOnlyWhenAbsolute) {
  const std::string saved_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/some/where", 1);
  EXPECT_EQ(Platform::userDataHome(), "/some/where");
  setenv("XDG_DATA_HOME", "relative/path", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Platform::userDataHome(), "/home/player/.local/share");
  setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  setenv("HOME", saved_home.c_str(), 1);
}

TEST(Paths, CreatedFoldersAreUserOnly) {
  const std::string dir = TestSupport::freshDir("folders") + "a/b/c";
  ASSERT_TRUE(Platform::createFolders0700(dir));
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(Platform::createFolders0700(dir));
}

// The lock and socket of the single-instance check live in a folder only we
// can reach; never in "/" or in someone else's folder.
class PrivateRuntimeDir : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved_xdg = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    m_saved_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    m_tmp = TestSupport::freshDir("runtime-tmp");
    m_own = m_tmp + "orvanta-" + std::to_string(getuid());
    const std::string wide = TestSupport::freshDir("runtime-wide");
    chmod(wide.c_str(), 0755);
    setenv("XDG_RUNTIME_DIR", wide.c_str(), 1);
    setenv("TMPDIR", m_tmp.substr(0, m_tmp.size() - 1).c_str(), 1);
  }
  void TearDown() override {
    setenv("XDG_RUNTIME_DIR", m_saved_xdg.c_str(), 1);
    if (m_saved_tmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", m_saved_tmp.c_str(), 1);
  }
  std::string m_saved_xdg, m_saved_tmp, m_tmp, m_own;
};

TEST_F(PrivateRuntimeDir, AFolderOpenToOthersGivesWayToAPrivateOneOfOurOwn) {
  EXPECT_EQ(Platform::privateRuntimeDir(), m_own);
  struct stat st {};
  ASSERT_EQ(stat(m_own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PrivateRuntimeDir, OurOwnFolderOpenedToOthersIsClosedAgain) {
  ASSERT_EQ(mkdir(m_own.c_str(), 0777), 0);
  ASSERT_EQ(chmod(m_own.c_str(), 0777), 0);
  EXPECT_EQ(Platform::privateRuntimeDir(), m_own);
  struct stat st {};
  ASSERT_EQ(stat(m_own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PrivateRuntimeDir, ALinkInItsPlaceIsRefused) {
  const std::string elsewhere = TestSupport::freshDir("runtime-elsewhere");
  chmod(elsewhere.c_str(), 0700);
  ASSERT_EQ(symlink(elsewhere.c_str(), m_own.c_str()), 0);
  EXPECT_EQ(Platform::privateRuntimeDir(), "");
}

TEST(Paths, ProgramPathIsThisTestProgram) {
  const std::string path = Platform::programPath();
  EXPECT_NE(path.find("test_platform_sdl"), std::string::npos);
}

}  // namespace
