#include "platform/message_box.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <utility>

#include "platform/messages.h"
#include "platform/video.h"
#include "termination_signals.h"

namespace Platform {

namespace {

// The box waits in SDL's own loop, which never looks at the flag the game's
// handlers set: while it is up, a logout, a kill or a closed terminal ends
// the program as it would without them. A signal ignored stays ignored.
class cDefaultTerminationSignals {
 public:
  cDefaultTerminationSignals() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
      sigaction(kTerminationSignals[i], nullptr, &m_previous[i]);
      if (m_previous[i].sa_handler != SIG_IGN) sigaction(kTerminationSignals[i], &fallback, nullptr);
    }
  }
  ~cDefaultTerminationSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kTerminationSignals[i], &m_previous[i], nullptr);
  }
  cDefaultTerminationSignals(const cDefaultTerminationSignals&) = delete;
  cDefaultTerminationSignals& operator=(const cDefaultTerminationSignals&) = delete;

 private:
  static constexpr std::size_t kSignalCount = sizeof kTerminationSignals / sizeof kTerminationSignals[0];
  struct sigaction m_previous[kSignalCount] {};
};

// Under X, SDL shows the box from a child process: once the game ended
// (SIGTERM, a kill) the box stayed on the screen, orphaned. The child is
// told to end with the game. Set only while a box is asked for.
pid_t g_box_parent = 0;

WarningBoxSink g_sink;

// The game's window when the player sees it. Without a parent a box is a
// window of its own: under a window manager one click on the game hid it
// behind, and the game, waiting for the box, took no input until the
// player found it again. A minimised or hidden window would take the box
// out of sight with it.
SDL_Window* boxParent() {
  const WindowHandle window = mainWindow();
  if (!window || !window->getSdlWindow() || window->isMinimised()) return nullptr;
  const Uint32 flags = SDL_GetWindowFlags(window->getSdlWindow());
  if (!(flags & SDL_WINDOW_SHOWN) || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return nullptr;
  return window->getSdlWindow();
}

void endWithBoxParent() {
  if (g_box_parent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have ended before the line above.
  if (getppid() != g_box_parent) _exit(1);
}

class cBoxEndsWithTheGame {
 public:
  cBoxEndsWithTheGame() {
    static const bool registered = pthread_atfork(nullptr, nullptr, &endWithBoxParent) == 0;
    if (registered) g_box_parent = getpid();
  }
  ~cBoxEndsWithTheGame() { g_box_parent = 0; }
  cBoxEndsWithTheGame(const cBoxEndsWithTheGame&) = delete;
  cBoxEndsWithTheGame& operator=(const cBoxEndsWithTheGame&) = delete;
};

// "<title>: <text>", or the text alone where its first line is the title
// (a box titled with its own first line).
String stderrLine(const String& title, const String& text) {
  const Bool titled_by_text = text.compare(0, title.size(), title) == 0 &&
                              (text.size() == title.size() || text[title.size()] == '\n');
  return titled_by_text ? text : title + ": " + text;
}

}  // namespace

void showWarningBox(const String& title, const String& text) {
  std::fprintf(stderr, "%s\n", stderrLine(title, text).c_str());
  if (g_sink) {
    g_sink(title, text, boxParent());
    return;
  }
  // On SDL's hidden drivers (the tests) no box may wait for a click, and
  // without a display the line above is all there is: SDL's attempt would
  // add a library's lines after it.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((requested && !isVideoDriverUsable(requested, nullptr)) || !hasDisplay()) return;
  const cDefaultTerminationSignals ending;
  // A player who already asked the program to end gets no box to click.
  if (terminationRequested()) return;
  const cBoxEndsWithTheGame box_child;
  // SDL shows a box before its video starts too.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), boxParent());
}

void setWarningBoxSink(WarningBoxSink sink) { g_sink = std::move(sink); }

}  // namespace Platform
