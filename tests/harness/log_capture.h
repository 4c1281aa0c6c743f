#pragma once
// The engine's log lines of one stretch of a test. Linking this file makes
// every log line of the test program go to stderr from its start, so no line
// is lost to the discarding log before a capture begins.
#include <string>
#include <vector>

namespace Harness {

class cLogCapture {
 public:
  cLogCapture();
  ~cLogCapture();
  cLogCapture(const cLogCapture&) = delete;
  cLogCapture& operator=(const cLogCapture&) = delete;

  // Every line logged since the capture began.
  std::vector<std::string> lines();
  // Whether a line logged since then equals `line`.
  bool saw(const std::string& line);
  // The lines logged since then that tell of a fault: an error, a warning, a
  // file not found or not loaded.
  std::vector<std::string> faults();

 private:
  bool m_capturing = false;
  std::vector<std::string> m_lines;
};

}  // namespace Harness
