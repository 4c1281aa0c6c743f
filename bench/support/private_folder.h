#pragma once
// A benchmark's own folder, made for this run: in the test's own folder when
// ctest runs the benchmark (ORV_TEST_HOME), in the temporary folder
// otherwise, and named with the process, so that two runs at once (two
// checkouts testing, or a test beside a run by hand) never share one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace BenchSupport {

inline std::filesystem::path makePrivateFolder(const std::string& name) {
  const char* test_home = std::getenv("ORV_TEST_HOME");
  const std::filesystem::path folder =
      (test_home ? std::filesystem::path(test_home) : std::filesystem::temp_directory_path()) /
      ("orvanta-" + name + "-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace BenchSupport
