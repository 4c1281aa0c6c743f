#pragma once
// The engine's graphics service on a hidden 64 x 48 window with a file
// manager on a fresh data folder and a resource manager, the game's renderer
// on it, and the log kept for inspection. Tests that look at the device's
// calls swap in a recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "log_capture.h"
#include "recording_device.h"
#include "resource_fixture.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace SystemTest {

class SystemFixture : public GraphicsTest::ResourceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The engine on the files written so far; the renderer initialised for
  // the 64 x 48 screen.
  void start();
  // The renderer's calls go to a recording device from now on.
  cRecordingDevice& record();
  gfxRenderer* renderer() { return gfxRenderer::instance(); }
  // An element parsed from XML text (the top element itself).
  Engine::iXML* xml(const std::string& text);
  // data/<name>: a PNG of the given size in one colour.
  void writePng(const std::string& name, unsigned width, unsigned height, std::uint32_t argb = 0xFFFFFFFFu);
  // The back buffer's pixel (ARGB without alpha).
  UInt pixel(UInt x, UInt y);

  // Whether a line logged since the capture began holds `part`.
  Bool logged(const std::string& part);
  void forgetLog() {
    m_log.reset();
    m_log = std::make_unique<Harness::cLogCapture>();
  }

  std::unique_ptr<Harness::cLogCapture> m_log;
  cRecordingDevice* m_recorder = nullptr;
  std::vector<std::unique_ptr<Engine::cXML>> m_documents;
};

}  // namespace SystemTest
