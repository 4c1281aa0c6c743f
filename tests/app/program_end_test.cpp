// However the program ends (the quit message, an error thrown out of a
// frame, a fatal error, a termination signal the frame loop answers, or one
// that comes while a box waits at the start), the screens go while the
// engine's services they use still exist, and the program ends with an exit
// code, never by a signal, its settings written and no socket of its check
// for a running copy left. Each run is a child process: its static objects
// are destroyed at its exit, as the real program's are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/modemachine.h"
#include "app/program.h"
#include "box_capture.h"
#include "common/appmode.h"
#include "common/resourceloader.h"
#include "core/cstring.h"
#include "files_fixture.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "test_support.h"

namespace {

// Never: the program must end before the splash's first update.
enum class End { Quit, Throw, FatalError, Terminate, Interrupt, HangUp, Never };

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
    if (m_ended || kEnd == End::Never) {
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

std::string writableFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/orvanta/"; }

// A folder where the player list lies, beside a player's file: the start
// shows a box that the list cannot be read.
const std::string kListBlocker = "profiles/profiles.xml";
const std::string kPlayerFile = "profiles/00000001.xml";

// A box shown as SDL shows one under X: from a process of its own, which the
// game waits for. `signal` comes while it is up; nobody clicks.
void showBoxInAProcess(int signal) {
  const pid_t box = fork();
  if (box == 0) {
    for (;;) pause();
  }
  std::raise(signal);
  int status = 0;
  while (waitpid(box, &status, 0) < 0 && errno == EINTR) continue;
}

// `box_signal`: 0 for boxes kept and none shown; else the player list
// cannot be read, and that signal comes while the start's box is up.
int runProgramWith(ScreenFactory splash, int box_signal) {
  const TestSupport::cBoxCapture boxes;
  if (box_signal != 0) {
    TestSupport::writeFile(writableFolder() + kListBlocker + "/inside", "");
    TestSupport::writeFile(writableFolder() + kPlayerFile, "");
    Platform::setWarningBoxSink([box_signal](const String&, const String&, SDL_Window*) {
      showBoxInAProcess(box_signal);
    });
  }
  // As the program's entry does.
  Platform::quitOnTerminationSignals();
  setScreenFactory(kModeSplash, splash);
  Engine::EngineDesc desc;
  desc.m_data_folder = "../bin/";  // the data set beside the program
  return runProgram(desc);
}

TEST(ProgramEnd, WhateverEndsTheProgramTheScreensGoFirstAndNoSignalEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    ScreenFactory splash;
    int box_signal;
    int code;
    const char* logged;
  } cases[] = {
      {"the quit message", &makeEndingSplash<End::Quit>, 0, 0, ""},
      {"an error thrown out of a frame", &makeEndingSplash<End::Throw>, 0, 1, "Error: The splash broke\\."},
      {"a fatal error", &makeEndingSplash<End::FatalError>, 0, 0, ""},
      {"SIGTERM", &makeEndingSplash<End::Terminate>, 0, 0, ""},
      {"SIGINT", &makeEndingSplash<End::Interrupt>, 0, 0, ""},
      {"SIGHUP: the terminal closed", &makeEndingSplash<End::HangUp>, 0, 0, ""},
      {"SIGTERM while the start's box is up", &makeEndingSplash<End::Never>, SIGTERM, 0, "Player list not loaded"},
      {"SIGHUP while the start's box is up", &makeEndingSplash<End::Never>, SIGHUP, 0, "Player list not loaded"},
  };
  const std::string settings = writableFolder() + "sys/settings.xml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(settings.c_str());
    EXPECT_EXIT(std::exit(runProgramWith(c.splash, c.box_signal)), ::testing::ExitedWithCode(c.code), c.logged);
    EXPECT_TRUE(TestSupport::fileExists(settings)) << "the settings are written";
    EXPECT_FALSE(TestSupport::fileExists(writableFolder() + ".orvanta.sock")) << "the socket is left";
    std::remove((writableFolder() + kListBlocker + "/inside").c_str());
    rmdir((writableFolder() + kListBlocker).c_str());
    std::remove((writableFolder() + kPlayerFile).c_str());
  }
}

// A start that stops on a damaged pack of the data folder tells it in one
// box, titled with the reader's own text: the player clicks once before the
// game ends. The text names the pack on a second line where the reader's
// does not.
TEST(ProgramEnd, ADamagedPackOfTheDataFolderIsToldInOneBoxTitledWithTheReadersText) {
  const std::string listed = TestSupport::freshDir("damaged-pack-listed") + "b.pack";
  FilesTest::writePack(listed, {{"a.txt", "a"}, {"b.txt", "b"}});
  std::string listed_short = TestSupport::readFile(listed);
  FilesTest::setEntryCount(listed_short, 3);
  const struct {
    const char* what;
    std::string bytes;
    const char* title;  // "%s": the pack's path
    const char* text;
  } cases[] = {
      {"not a pack", "PK\x05\x06 not a pack", "%s is cannot be opened.", "%s is cannot be opened."},
      {"more entries listed than held", listed_short, "Pack finder raise error during search.",
       "Pack finder raise error during search.\n%s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = TestSupport::freshDir("damaged-pack-root");
    TestSupport::writeFile(root + "data/sys/constants.xml", "<constants><game app_directory=\"orvtest\"/></constants>");
    TestSupport::writeFile(root + "data/b.pack", c.bytes);
    const TestSupport::cBoxCapture boxes;
    Engine::EngineDesc desc;
    const std::filesystem::path program(Platform::programPath());
    const std::string data_folder = std::filesystem::relative(root, program.parent_path()).string() + "/";
    desc.m_data_folder = data_folder.c_str();
    // The pack as the start names it: below the program's folder.
    const std::string pack = program.parent_path().string() + "/" + data_folder + "data/b.pack";
    const auto told = [&pack](std::string text) {
      const std::size_t at = text.find("%s");
      return at == std::string::npos ? text : text.replace(at, 2, pack);
    };
    EXPECT_EQ(runProgram(desc), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, told(c.title));
    EXPECT_EQ(boxes.boxes()[0].text, told(c.text));
  }
}

}  // namespace
