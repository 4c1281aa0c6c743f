// However the program ends (the quit message, an error thrown out of a
// frame, a fatal error, a termination signal the frame loop answers), the
// screens go while the engine's services they use still exist, and the
// program ends with an exit code, never by a signal, its settings written.
// Each run is a child process: its static objects are destroyed at its exit,
// as the real program's are.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/modemachine.h"
#include "app/program.h"
#include "box_capture.h"
#include "common/appmode.h"
#include "common/resourceloader.h"
#include "core/cstring.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "platform/messages.h"
#include "test_support.h"

namespace {

enum class End { Quit, Throw, FatalError, Terminate, Interrupt, HangUp };

int signalOf(End end) {
  if (end == End::Terminate) return SIGTERM;
  if (end == End::Interrupt) return SIGINT;
  return end == End::HangUp ? SIGHUP : 0;
}

// A splash that ends the program at its first update, and that, as every
// real screen, still needs the engine's services when it goes.
template <End kEnd>
class cEndingSplash : public iModeScreen, public cResourceLoader {
 public:
  ~cEndingSplash() override {
    if (Engine::iFileManager::instance()) return;
    std::fputs("the splash outlived the engine\n", stderr);
    std::abort();
  }

  cResourceLoader& loader() override { return *this; }
  void precache() override {}
  void purge() override {}
  Bool load() override { return true; }
  void draw() override {}
  Int update(Float) override {
    if (m_ended) {
      std::fputs("the game went on\n", stderr);
      std::_Exit(3);
    }
    m_ended = true;
    if (kEnd == End::Quit) Platform::postQuitMessage(0);
    if (kEnd == End::Throw) throw Engine::cString<String>("The splash broke.");
    if (kEnd == End::FatalError) Engine::reportFatalError("The splash broke.", 0);
    if (signalOf(kEnd) != 0) std::raise(signalOf(kEnd));
    return kResultNone;
  }

 private:
  Bool m_ended = false;
};

template <End kEnd>
std::unique_ptr<iModeScreen> makeEndingSplash() {
  return std::make_unique<cEndingSplash<kEnd>>();
}

int runProgramWith(ScreenFactory splash) {
  const TestSupport::cBoxCapture boxes;
  // As the program's entry does.
  Platform::quitOnTerminationSignals();
  setScreenFactory(kModeSplash, splash);
  Engine::EngineDesc desc;
  desc.m_data_folder = "../bin/";  // the data set beside the program
  desc.m_single_instance = false;
  return runProgram(desc);
}

TEST(ProgramEnd, WhateverEndsTheProgramTheScreensGoFirstAndNoSignalEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    ScreenFactory splash;
    int code;
    const char* logged;
  } cases[] = {
      {"the quit message", &makeEndingSplash<End::Quit>, 0, ""},
      {"an error thrown out of a frame", &makeEndingSplash<End::Throw>, 1, "Error: The splash broke\\."},
      {"a fatal error", &makeEndingSplash<End::FatalError>, 0, ""},
      {"SIGTERM", &makeEndingSplash<End::Terminate>, 0, ""},
      {"SIGINT", &makeEndingSplash<End::Interrupt>, 0, ""},
      {"SIGHUP: the terminal closed", &makeEndingSplash<End::HangUp>, 0, ""},
  };
  const std::string settings = std::string(std::getenv("XDG_DATA_HOME")) + "/orvanta/sys/settings.xml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(settings.c_str());
    EXPECT_EXIT(std::exit(runProgramWith(c.splash)), ::testing::ExitedWithCode(c.code), c.logged);
    EXPECT_TRUE(TestSupport::fileExists(settings)) << "the settings are written";
  }
}

}  // namespace
