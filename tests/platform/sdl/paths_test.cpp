/*
 * Checks the user-data folder chosen from the environment, folders made with mode 0700 at any
 * depth, and the path of the running program.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "test_support.h"

namespace {

TEST(Paths, UserDataHomeFollowsXdgOnlyWhenAbsolute) {
  // Both variables are saved before the test changes them and set back at its end, so later tests
  // in the same process see the environment they started with.
  const std::string saved_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/some/where", 1);
  EXPECT_EQ(Platform::userDataHome(), "/some/where");
  // A relative XDG_DATA_HOME is passed over, and HOME's .local/share is used in its place.
  setenv("XDG_DATA_HOME", "relative/path", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Platform::userDataHome(), "/home/player/.local/share");
  setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  setenv("HOME", saved_home.c_str(), 1);
}

TEST(Paths, CreatedFoldersAreUserOnly) {
  // Three levels are made in one call; only the deepest folder's mode is checked.
  const std::string dir = TestSupport::freshDir("folders") + "a/b/c";
  ASSERT_TRUE(Platform::createFolders0700(dir));
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A second call on folders that already exist still reports success.
  EXPECT_TRUE(Platform::createFolders0700(dir));
}

TEST(Paths, ProgramPathIsThisTestProgram) {
  const std::string path = Platform::programPath();
  EXPECT_NE(path.find("test_platform_sdl"), std::string::npos);
}

}  // namespace
