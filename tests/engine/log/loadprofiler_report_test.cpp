/*
 * Checks the exact text LoadProfiler::report writes to stderr. It sets every counter by hand,
 * loads one XML resource through a fresh file and resource manager, and registers placeholder
 * views. The registrations feed the report's resource and UI lines, and they are undone before the
 * expectation is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/registries.h"
#include "files_fixture.h"
#include "log/loadprofiler.h"
#include "resource/resourcemanager.h"

using namespace Engine;

namespace {

// The log manager's developer aid sends every log line to stderr; it reads
// the variable once, at the first log, so it is set before any test runs.
const bool g_log_to_stderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

TEST(LoadProfilerReport, LogsCountersResourcesAndViews) {
  ASSERT_TRUE(g_log_to_stderr);
  const FilesTest::Folders folders = FilesTest::makeFolders("profilerreport");
  const auto files = FilesTest::makeFileManager(folders);
  files->saveFile("a.xml", "<r/>", 4);
  const auto resources = std::make_unique<cResourceManager>();
  resources->getXML("a.xml");

  LoadProfiler::reset();
  LoadProfiler::m_file_manager_ms = 1;
  LoadProfiler::m_open_ms = 2;
  LoadProfiler::m_open_count = 3;
  LoadProfiler::m_read_ms = 4;
  LoadProfiler::m_read_count = 5;
  // Above 2^31, so the expected line shows the byte count printed whole rather than through a
  // signed 32-bit value.
  LoadProfiler::m_read_bytes = 4000000000u;
  LoadProfiler::m_xml_ms = 7;
  LoadProfiler::m_xml_count = 8;
  LoadProfiler::m_texture_ms = 9;
  LoadProfiler::m_texture_count = 10;
  LoadProfiler::m_main_menu_ms = 11;
  LoadProfiler::m_map_ms = 12;
  LoadProfiler::m_game_level_ms = 13;
  // The registries only hold the pointers.
  char views[4];
  // The pointers point into a local array, so they are unregistered before the test returns.
  auto* a = reinterpret_cast<cView*>(&views[0]);
  auto* b = reinterpret_cast<cView*>(&views[1]);
  auto* c = reinterpret_cast<cView*>(&views[2]);
  registerActiveView(a);
  registerActiveView(b);
  registerAlwaysView(c);
  fadeSet().insert(a);

  testing::internal::CaptureStderr();
  LoadProfiler::report();
  const std::string lines = testing::internal::GetCapturedStderr();

  // The registries outlive the test, so the dangling placeholders must not stay in them for later
  // tests.
  unregisterActiveView(a);
  unregisterActiveView(b);
  unregisterAlwaysView(c);
  fadeSet().erase(a);
  EXPECT_EQ(lines,
            "Profiler info:\n"
            "Open - T: 2 ms C: 3\n"
            "Read - T: 4 ms C: 5 S: 4000000000\n"
            "XML - T: 7 ms C: 8\n"
            "getResource - T: 9 ms C: 10\n"
            "new FileManager - T: 1 ms\n"
            "load MainMenu - T: 11 ms\n"
            "load Map - T: 12 ms\n"
            "load GameLevel - T: 13 ms\n"
            "Resource - r: 1, rn: 1, gr: 0\n"
            "UI - e: 2, ae: 1, d: 0, ad: 0, t: 1\n"
            "Sizeof views: 128\n");
}

}  // namespace
