#pragma once
// The environment a benchmark that runs the whole game through the test
// harness needs: a private writable folder, the offscreen driver, silent
// sound and two rasteriser threads unless the caller chose otherwise, and
// the data set beside the program (ORV_BENCH_DIR), where the harness looks
// for it. Returns the private folder (makePrivateFolder).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "private_folder.h"

namespace BenchSupport {

inline std::filesystem::path prepareGameEnvironment(const std::string& name) {
  const std::filesystem::path home = makePrivateFolder(name);
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_directories(home / "runtime");
  setenv("ORV_TEST_HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  if (chdir(ORV_BENCH_DIR) != 0) std::perror(ORV_BENCH_DIR);
  return home;
}

}  // namespace BenchSupport
