/*
 * Storage for the fake screens' shared call log and per-mode answers.
 */
#include "fake_screen.h"

namespace AppTest {

std::vector<std::string>& calls() {
  static std::vector<std::string> all;
  return all;
}

Int g_results[kModeCount] = {};
Bool g_hides[kModeCount] = {};

}  // namespace AppTest
