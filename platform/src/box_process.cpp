#include "box_process.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <new>

#include "termination_signals.h"

namespace Platform {

namespace {

// Shared between the game and the processes it forks, so that each sees
// what the other wrote after the fork.
struct SharedState {
  // The box's process; 0 for none.
  std::atomic<pid_t> box{0};
  // A termination signal came while a box was watched for.
  std::atomic<int> ending{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read by the signal handler and across processes");

// Made once, never unmapped: the handler may read it at any time. Null when
// it cannot be had, and then a signal waits for the box as the watchdog
// allows.
std::atomic<SharedState*> g_shared{nullptr};

// The process that watches, while it does; 0 otherwise.
std::atomic<pid_t> g_box_parent{0};

SharedState* sharedState() {
  SharedState* shared = g_shared;
  if (shared) return shared;
  void* page = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return nullptr;
  shared = new (page) SharedState;
  g_shared = shared;
  return shared;
}

// In a child just forked: the box's process has nothing to save, so the
// termination signals end it as their defaults do, and it ends with the
// game, or at once when a signal has already come.
void enterBoxProcess() {
  if (g_box_parent == 0) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int signal : kTerminationSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      sigaction(signal, &fallback, nullptr);
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have ended before the line above.
  if (getppid() != g_box_parent) _exit(1);
  SharedState* shared = g_shared;
  if (!shared) return;
  shared->box = getpid();
  if (shared->ending) _exit(1);
}

}  // namespace

cBoxProcessWatch::cBoxProcessWatch() {
  static const bool registered = pthread_atfork(nullptr, nullptr, &enterBoxProcess) == 0;
  if (!registered) return;
  if (SharedState* shared = sharedState()) {
    shared->box = 0;
    shared->ending = 0;
  }
  g_box_parent = getpid();
}

cBoxProcessWatch::~cBoxProcessWatch() {
  g_box_parent = 0;
  if (SharedState* shared = g_shared) shared->box = 0;
}

void endBoxProcess() {
  SharedState* shared = g_shared;
  // A child forked for something else shares the state too: only the
  // watching process ends its box.
  if (!shared || g_box_parent != getpid()) return;
  // Set before the look, as the child stores itself before its look at
  // this: one of the two sees the other.
  shared->ending = 1;
  const pid_t box = shared->box;
  if (box > 0) kill(box, SIGKILL);
}

}  // namespace Platform
