// The main of every test program. Before any test runs, the program takes
// the environment ctest used to give it alone: private folders for all a
// test, a library or a driver may write (home, data, configuration, cache,
// state, runtime), no display, and unless given, the offscreen video
// driver, silent sound and the build's folders. Started by hand from
// build/tests with no environment, a test program then never touches the
// user's files or display.
//
// The folders lie below ORV_TEST_HOME when it is given (ctest gives each
// program its own under build/test-home, kept for a look after the run);
// otherwise below a fresh temporary folder, removed when the tests end. A
// death test's child is the program run again with the folders its parent
// took, and keeps them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class cPrivateEnvironment {
 public:
  cPrivateEnvironment() {
    const char* given = std::getenv("ORV_TEST_HOME");
    if (given && *given) {
      m_root = given;
    } else {
      m_root = makeTemporaryFolder();
      m_made = true;
    }
    take("HOME", "home");
    take("XDG_DATA_HOME", "data");
    take("XDG_CONFIG_HOME", "config");
    take("XDG_CACHE_HOME", "cache");
    take("XDG_STATE_HOME", "state");
    take("XDG_RUNTIME_DIR", "runtime");
    ::setenv("ORV_TEST_HOME", m_root.c_str(), 1);
    // A driver the caller, or a program's own static set-up (the sound
    // programs that need no device or ALSA alone), chose stays.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::unsetenv("DISPLAY");
    ::setenv("LP_NUM_THREADS", "2", 0);
    ::setenv("ORV_SOURCE_DIR", ORV_SOURCE_DIR_DEFAULT, 0);
    ::setenv("ORV_BIN_DIR", ORV_BIN_DIR_DEFAULT, 0);
  }
  ~cPrivateEnvironment() {
    std::error_code ignored;
    if (m_made) fs::remove_all(m_root, ignored);
  }
  cPrivateEnvironment(const cPrivateEnvironment&) = delete;
  cPrivateEnvironment& operator=(const cPrivateEnvironment&) = delete;

 private:
  static fs::path makeTemporaryFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error || !fs::is_directory(base)) base = "/tmp";
    std::string name = (base / "orvanta-test-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      std::perror(name.c_str());
      std::exit(2);
    }
    return name;
  }

  // The variable names a folder of its own below the root, only its owner's
  // (a runtime folder must be).
  void take(const char* variable, const char* folder) const {
    const fs::path path = m_root / folder;
    std::error_code ignored;
    fs::create_directories(path, ignored);
    ::chmod(path.c_str(), 0700);
    ::setenv(variable, path.c_str(), 1);
  }

  fs::path m_root;
  bool m_made = false;
};

}  // namespace

int main(int argc, char** argv) {
  const cPrivateEnvironment environment;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
