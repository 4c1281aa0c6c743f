#include "termination_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "box_process.h"
#include "platform/messages.h"

namespace Platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "read and written by the signal handler");
std::atomic<int> g_signal{0};
std::atomic<int> g_wake_write{-1};
std::atomic<pid_t> g_watching_process{0};

Bool g_quit_posted = false;

// What the main thread tells the watchdog. Never destroyed: the detached
// watchdog may still be waking from a wait while the program exits.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  // Bumped by each quitOnTerminationSignals: a watch of an earlier round
  // ends.
  Int round = 0;
  Bool quit_taken = false;
  Bool ended = false;
};

Watch& watchState() {
  static Watch* const state = new Watch;
  return *state;
}

void update(const std::function<void(Watch&)>& change) {
  Watch& state = watchState();
  const std::lock_guard<std::mutex> lock(state.mutex);
  change(state);
  state.changed.notify_all();
}

void onTerminationSignal(int signal) {
  const int saved_errno = errno;
  g_signal = signal;
  // A box waiting for a click would hold the orderly end.
  endBoxProcess();
  // A child forked without exec shares the pipe: only the watched process
  // wakes its watchdog.
  if (g_watching_process == getpid()) (void)!write(g_wake_write, "", 1);
  errno = saved_errno;
}

// As the signal's default action would have ended the program.
[[noreturn]] void endAsTheSignalWould(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void watch(int wake_read) {
  for (;;) {
    char byte = 0;
    const ssize_t got = read(wake_read, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    Watch& state = watchState();
    std::unique_lock<std::mutex> lock(state.mutex);
    const Int round = state.round;
    const auto answered = [&state, round] { return state.quit_taken || state.ended || state.round != round; };
    // A main thread stuck in a load or a blocked call answers neither the
    // quit nor the end of the saves; they replace whole files, so ending
    // then loses nothing that was saved.
    if (!state.changed.wait_for(lock, kTerminationAnswerGrace, answered)) endAsTheSignalWould(g_signal);
    const auto over = [&state, round] { return state.ended || state.round != round; };
    if (!state.changed.wait_for(lock, kOrderlyEndGrace, over)) endAsTheSignalWould(g_signal);
  }
}

// One watchdog thread per process; a forked child starts its own, on a pipe
// of its own. The thread blocks every signal, so the handler never runs on
// it.
void startWatchdog() {
  if (g_watching_process == getpid()) return;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) return;
  fcntl(wake[1], F_SETFL, O_NONBLOCK);
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread(&watch, wake[0]).detach();
    g_wake_write = wake[1];
    g_watching_process = getpid();
  } catch (const std::system_error&) {
    close(wake[0]);
    close(wake[1]);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

Bool takeTerminationQuit() {
  if (g_signal == 0 || g_quit_posted) return false;
  g_quit_posted = true;
  return true;
}

void noteQuitTaken() {
  update([](Watch& state) { state.quit_taken = true; });
}

void quitOnTerminationSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  update([](Watch& state) {
    ++state.round;
    state.quit_taken = false;
    state.ended = false;
  });
  g_signal = 0;
  g_quit_posted = false;
  startWatchdog();
  struct sigaction action {};
  action.sa_handler = &onTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kTerminationSignals) {
    // A signal the game was started ignoring (nohup, a background job of a
    // script) stays ignored.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

Bool terminationRequested() { return g_signal != 0; }

void finishedOrderlyEnd() {
  update([](Watch& state) { state.ended = true; });
}

}  // namespace Platform
