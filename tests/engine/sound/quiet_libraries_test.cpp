// A machine without a sound card: the sound libraries must not fill the
// terminal with their own errors at every start. OpenAL is sent to ALSA,
// which reports a missing card line after line through its own handler.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/soundmanager.h"
#include "test_support.h"

namespace {

// OpenAL reads its driver list and log level once, at its first use.
const bool s_alsa_only = setenv("ALSOFT_DRIVERS", "alsa", 1) == 0 && unsetenv("ALSOFT_LOGLEVEL") == 0 &&
                         setenv("ALSA_CONFIG_PATH", "/nonexistent/orvanta-no-alsa.conf", 1) == 0;

// What the code writes to the standard error stream while it runs.
template <class F>
std::string stderrOf(F code) {
  const std::string path = TestSupport::freshDir("stderr") + "captured.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  std::FILE* capture = std::fopen(path.c_str(), "w");
  dup2(fileno(capture), 2);
  code();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(capture);
  return TestSupport::readFile(path);
}

TEST(QuietSoundLibraries, AMissingSoundCardPrintsNothing) {
  ASSERT_TRUE(s_alsa_only);
  bool initialized = true;
  const std::string printed = stderrOf([&] {
    Engine::cSoundManager manager;
    initialized = manager.isInitialized();
  });
  EXPECT_FALSE(initialized);
  EXPECT_EQ(printed, "");
}

}  // namespace
