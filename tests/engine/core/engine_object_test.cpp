#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "close_request_stub.h"
#include "core/cengine.h"
#include "core/logic.h"
#include "core/timer.h"
#include "fake_clock.h"
#include "files/file_manager.h"
#include "graphics/cgraphics.h"
#include "log/log.h"
#include "platform/gfx/device.h"
#include "resource/resourcemanager.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "settings/strings.h"
#include "test_support.h"

#include <SDL.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include "platform/messages.h"
#include "platform/single_instance.h"

namespace {

TEST(WindowClassName, IsThePrefixedLowerCasedProgramFileName) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/opt/games/Game.EXE", "orvanta_game.exe"},
      {"/usr/bin/orvanta", "orvanta_orvanta"},
      {"./ABC", "orvanta_abc"},
      {"nofolder", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::windowClassName(c.path), c.expected) << c.path;
}

TEST(Singleton, SecondInstanceThrowsAndTheFirstStays) {
  Engine::cTimer first;
  try {
    Engine::cTimer second;
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Object already exist.");
  }
  EXPECT_EQ(Engine::iTime::instance(), &first);
}

Bool g_shutdown_result = true;
int g_inits = 0;
int g_ticks_seen = 0;

Bool onInit(void*) {
  ++g_inits;
  return false;
}
Bool onShutdown(void*) { return g_shutdown_result; }

TEST(EngineObject, CreatesServicesRunsUntilTheQuitMessageAndDeletesThem) {
  Engine::EngineDesc desc;
  desc.m_single_instance = false;
  desc.m_data_folder = "../bin/";  // the bundled data set, beside the program
  desc.m_on_init = &onInit;
  desc.m_on_shutdown = &onShutdown;
  g_shutdown_result = false;
  Engine::iEngine* engine = Engine::createEngine(desc);
  ASSERT_NE(desc.m_hwnd, nullptr);
  EXPECT_EQ(engine->getWindowHandle(), desc.m_hwnd);
  ASSERT_NE(Engine::iFileManager::instance(), nullptr);
  ASSERT_NE(Engine::iResourceManager::instance(), nullptr);
  ASSERT_NE(Engine::iConstants::instance(), nullptr);
  ASSERT_NE(Engine::iSettings::instance(), nullptr);
  ASSERT_NE(Engine::iLogic::instance(), nullptr);
  ASSERT_NE(Engine::iTime::instance(), nullptr);
  ASSERT_NE(Engine::iStringManager::instance(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(desc.m_hwnd->getSdlWindow()), "Orvanta");

  // A close request reaches the front end but never ends the loop; the
  // render callback posts the quit message after a few frames.
  g_close_requests = 0;
  g_ticks_seen = 0;
  Platform::postMessage({desc.m_hwnd, Platform::WM_CLOSE, 0, 0});
  Engine::iLogic::instance()->setRenderCallback([] {
    if (++g_ticks_seen == 3) Platform::postQuitMessage(0);
  });
  EXPECT_FALSE(engine->run());
  EXPECT_EQ(g_inits, 1);
  EXPECT_EQ(g_close_requests, 1);
  EXPECT_EQ(g_ticks_seen, 3);
  delete engine;
  EXPECT_EQ(Engine::iLogic::instance(), nullptr);
  EXPECT_EQ(Engine::iTime::instance(), nullptr);
  EXPECT_EQ(Engine::iStringManager::instance(), nullptr);
  EXPECT_EQ(Engine::iSettings::instance(), nullptr);
  EXPECT_EQ(Engine::iConstants::instance(), nullptr);
  EXPECT_EQ(Engine::iResourceManager::instance(), nullptr);
  EXPECT_EQ(Engine::iFileManager::instance(), nullptr);
  EXPECT_EQ(Engine::iEngine::instance(), nullptr);
  // The settings are written back into the player's writable folder.
  EXPECT_TRUE(TestSupport::fileExists(std::string(std::getenv("XDG_DATA_HOME")) + "/orvanta/sys/settings.xml"));
}

// Without a display the program says so and ends before it takes the
// single-instance lock, so a later start on a real display is not refused.
TEST(EngineObject, WithoutADisplayStopsBeforeTakingTheLock) {
  const std::string saved = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Engine::EngineDesc desc;
  desc.m_data_folder = "../bin/";
  std::string message;
  try {
    delete Engine::createEngine(desc);
  } catch (const std::runtime_error& error) {
    message = error.what();
  }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(message.rfind("No display found", 0), 0u) << message;
  EXPECT_EQ(Engine::iFileManager::instance(), nullptr);
  Platform::cSingleInstance probe(std::string(std::getenv("XDG_DATA_HOME")) + "/orvanta", ".orvanta");
  EXPECT_EQ(probe.acquire(), Platform::cSingleInstance::eResult::First);
}

// The check for a running copy guards the player's data: its lock is the
// writable folder itself and its socket has one name there whatever the
// program's file is called (".orvanta.sock", not the window class's),
// whatever session (runtime folder) the start comes from, and it goes with
// the engine.
TEST(EngineObject, HoldsTheRunningCopyLockInItsWritableFolder) {
  const std::string writable = std::string(std::getenv("XDG_DATA_HOME")) + "/orvanta";
  const std::string name = ".orvanta";
  Engine::EngineDesc desc;
  desc.m_data_folder = "../bin/";
  {
    const std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
    Platform::cSingleInstance second(writable, name);
    EXPECT_EQ(second.acquire(), Platform::cSingleInstance::eResult::OtherRunning);
  }
  Platform::cSingleInstance next(writable, name);
  EXPECT_EQ(next.acquire(), Platform::cSingleInstance::eResult::First);
}

// A start that cannot make sure that no other copy runs on its writable
// folder (the folder cannot be opened, or a process holds it that does not
// answer) opens no window, creates nothing and ends with the reason, naming
// the folder, which the program shows the player.
TEST(EngineObject, AStartThatCannotMakeSureItIsAloneSaysWhyAndRunsNothing) {
  const struct {
    const char* what;
    bool held;  // the folder held by a process that takes no request; else a file in its place
    const char* says;
  } cases[] = {
      {"a file where the writable folder belongs", false, "cannot be opened (Not a directory)"},
      {"the writable folder held by a process that does not answer", true, "does not answer"},
  };
  const std::string home = std::getenv("XDG_DATA_HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string own_home = TestSupport::freshDir("engine-refused") + "home";
    const std::string writable = own_home + "/orvanta";
    setenv("XDG_DATA_HOME", own_home.c_str(), 1);
    int holder = -1;
    if (c.held) {
      ASSERT_EQ(system(("mkdir -p '" + writable + "'").c_str()), 0);
      holder = open(writable.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    } else {
      TestSupport::writeFile(writable, "keep");
    }
    FakeClock clock;
    Engine::EngineDesc desc;
    desc.m_data_folder = "../bin/";
    std::string message = "no refusal";
    try {
      delete Engine::createEngine(desc);
    } catch (...) {
      message = Engine::describeCurrentException();
    }
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (holder >= 0) close(holder);
    EXPECT_NE(message.find("The folder '" + writable + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(desc.m_hwnd, nullptr);
    EXPECT_EQ(Engine::iFileManager::instance(), nullptr);
    EXPECT_EQ(Engine::iEngine::instance(), nullptr);
  }
}

TEST(EngineObject, OpensItsWindowAtTheSettingsSizeSoFramesGoStraightIntoIt) {
  // SDL's offscreen driver keeps a window's first surface: a window opened at
  // another size would send every frame through an off-screen copy.
  Engine::EngineDesc desc;
  desc.m_single_instance = false;
  desc.m_data_folder = "../bin/";
  std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
  auto* graphics = static_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  ASSERT_NE(graphics, nullptr);
  Int width = 0, height = 0;
  SDL_GetWindowSize(desc.m_hwnd->getSdlWindow(), &width, &height);
  EXPECT_EQ(width, graphics->getBackBufferWidth());
  EXPECT_EQ(height, graphics->getBackBufferHeight());
  EXPECT_TRUE(graphics->getDevice()->drawsIntoWindow());
}

}  // namespace
