/*
 * Collects stderr through googletest's capture hooks. Each read ends the running capture, appends
 * its lines to those kept, and starts a new capture, so lines() grows across calls and saw() and
 * faults() see everything since construction.
 */
#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Harness {

namespace {

// Before main: the engine decides where its logs go at the first line.
const bool kLogsToStderr = [] { return setenv("ORVANTA_LOG", "stderr", 1) == 0; }();

}  // namespace

cLogCapture::cLogCapture() {
  (void)kLogsToStderr;
  testing::internal::CaptureStderr();
  m_capturing = true;
}

cLogCapture::~cLogCapture() {
  // Ends the capture; lines not yet read are dropped.
  if (m_capturing) testing::internal::GetCapturedStderr();
}

std::vector<std::string> cLogCapture::lines() {
  if (m_capturing) {
    std::istringstream text(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(text, line);) m_lines.push_back(line);
    // Capturing resumes at once, so later lines are caught too.
    testing::internal::CaptureStderr();
  }
  return m_lines;
}

bool cLogCapture::saw(const std::string& line) {
  const std::vector<std::string> all = lines();
  return std::find(all.begin(), all.end(), line) != all.end();
}

std::vector<std::string> cLogCapture::faults() {
  std::vector<std::string> found;
  for (const std::string& line : lines())
    for (const char* mark : {"(EE)", "(WW)", "not found", "Can't load"})
      if (line.find(mark) != std::string::npos) {
        found.push_back(line);
        // One matching mark is enough, so a line is listed once.
        break;
      }
  return found;
}

}  // namespace Harness
