/*
 * Implements the fixture's lifecycle and helpers. SetUp starts a fresh log capture, prepares a
 * data folder named after the running test and sets the screen globals to 960 x 640. start opens
 * the engine and initialises the renderer on the graphics size. TearDown undoes this in reverse.
 * XML documents stay owned here until TearDown, and pixels are read back from the device.
 */
#include "system_fixture.h"

#include "test_images.h"

namespace SystemTest {

// Any line containing part counts as a match. An empty part matches as soon as any line was
// logged.
Bool SystemFixture::logged(const std::string& part) {
  for (const std::string& line : m_log->lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

void SystemFixture::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The capture is replaced before prepare runs, so anything logged while preparing is kept.
  forgetLog();
  prepare(std::string("system-") + info->test_suite_name() + "-" + info->name());
  g_screen_width = 960;
  g_screen_height = 640;
  g_screen_size_changed = false;
}

void SystemFixture::TearDown() {
  gfxRenderer::destroyInstance();
  gfxRenderer::setParticleFlushHook(nullptr);
  m_documents.clear();
  // The log capture is dropped only after the base teardown, so logging during teardown is still
  // captured.
  ResourceFixture::TearDown();
  m_log.reset();
}

void SystemFixture::start() {
  open();
  renderer()->init(200, m_graphics->getWidth(), m_graphics->getHeight());
}

cRecordingDevice& SystemFixture::record() {
  auto device = std::make_unique<cRecordingDevice>();
  // The raw pointer is taken before ownership moves into the renderer. It stays valid only while
  // the renderer keeps this device.
  m_recorder = device.get();
  renderer()->setDevice(std::move(device));
  return *m_recorder;
}

Engine::iXML* SystemFixture::xml(const std::string& text) {
  // Each document is kept until TearDown, so the returned element stays valid for the rest of the
  // test.
  m_documents.push_back(std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size())));
  return m_documents.back().get();
}

void SystemFixture::writePng(const std::string& name, unsigned width, unsigned height, std::uint32_t argb) {
  write(name, TestSupport::solidPng(width, height, argb));
}

UInt SystemFixture::pixel(UInt x, UInt y) {
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  m_graphics->getDevice()->readBackBuffer(argb, w, h);
  // The index is row-major in the read-back width, and at throws for a point outside the buffer.
  // The mask drops alpha, so 0xFF112233 becomes 0x112233.
  return argb.at(static_cast<std::size_t>(y) * w + x) & 0xFFFFFFu;
}

}  // namespace SystemTest
