#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "test_support.h"

namespace {

// What the main thread does once the termination signal has come: never
// back at the frame loop, or back only to take the quit and then stuck in
// the orderly end.
enum class eStuck { Sleeping, OpeningAFifo, ShuttingDownOnAFifo };

struct StuckCase {
  const char* name;
  eStuck stuck;
  // The grace the row tests: how long the watchdog waits before it ends
  // the program.
  std::chrono::seconds grace;
};

// Beyond the grace, for the watchdog thread to wake and the signal to end
// the child on a loaded two-core machine.
constexpr std::chrono::seconds kLateness{4};

std::ostream& operator<<(std::ostream& out, const StuckCase& row) { return out << row.name; }

// Opens a FIFO no one writes to, as a save or a load of one laid in the
// player's folder does; an interrupted open is tried again.
[[noreturn]] void openForEver(const std::string& fifo) {
  for (;;) open(fifo.c_str(), O_RDONLY);
}

[[noreturn]] void stayStuck(eStuck stuck, const std::string& fifo) {
  switch (stuck) {
    case eStuck::Sleeping:
      for (;;) pause();
    case eStuck::OpeningAFifo:
      openForEver(fifo);
    case eStuck::ShuttingDownOnAFifo: {
      while (!Platform::terminationRequested()) pause();
      Platform::Message message;
      while (!Platform::peekMessage(message) || message.message != Platform::WM_QUIT) continue;
      openForEver(fifo);
    }
  }
  _exit(2);
}

class TerminationWatchdog : public ::testing::TestWithParam<StuckCase> {};

// However the main thread is stuck, SIGTERM ends the program by itself, as
// the signal's own default would, soon after the grace it was given:
// nothing waits for the frame loop for ever.
TEST_P(TerminationWatchdog, SigtermEndsAProgramWhoseMainThreadIsStuck) {
  const std::string fifo = TestSupport::freshDir("watchdog") + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    Platform::quitOnTerminationSignals();
    (void)!write(ready[1], "r", 1);
    stayStuck(GetParam().stuck, fifo);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child did not start";
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGTERM), 0);

  const auto give_up = std::chrono::steady_clock::now() + GetParam().grace + kLateness;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "still running " << (GetParam().grace + kLateness).count() << " s after SIGTERM";
  }
  ASSERT_EQ(ended, child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// Stuck in the orderly end, the quit was taken at once: the row's grace is
// that of the orderly end.
INSTANTIATE_TEST_SUITE_P(
    Stuck, TerminationWatchdog,
    ::testing::Values(StuckCase{"Sleeping", eStuck::Sleeping, Platform::kTerminationAnswerGrace},
                      StuckCase{"OpeningAFifo", eStuck::OpeningAFifo, Platform::kTerminationAnswerGrace},
                      StuckCase{"ShuttingDownOnAFifo", eStuck::ShuttingDownOnAFifo, Platform::kOrderlyEndGrace}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return info.param.name; });

// SIGTERM, SIGINT and SIGHUP (the terminal the game was started from
// closed) ask for the orderly end; one the program was started ignoring
// (nohup, a background job of a script) stays ignored.
TEST(TerminationSignals, EachAsksForTheOrderlyEndUnlessStartedIgnored) {
  const struct {
    int signal;
    bool ignored_at_start;
  } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored_at_start ? ", ignored at the start" : ""));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignored_at_start) signal(c.signal, SIG_IGN);
      Platform::quitOnTerminationSignals();
      raise(c.signal);
      _exit(Platform::terminationRequested() ? 10 : 20);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const int asked = c.ignored_at_start ? 20 : 10;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == asked) << "status " << status;
  }
}

}  // namespace
