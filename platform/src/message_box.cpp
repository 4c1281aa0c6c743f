#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

#include "box_process.h"
#include "platform/messages.h"
#include "platform/video.h"

namespace Platform {

namespace {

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
  const cBoxProcessWatch box_process;
  if (g_sink) {
    g_sink(title, text, boxParent());
    return;
  }
  // On SDL's hidden drivers (the tests) no box may wait for a click, and
  // without a display the line above is all there is: SDL's attempt would
  // add a library's lines after it.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((requested && !isVideoDriverUsable(requested, nullptr)) || !hasDisplay()) return;
  // A player who already asked the program to end gets no box to click.
  if (terminationRequested()) return;
  // SDL shows a box before its video starts too.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), boxParent());
}

void setWarningBoxSink(WarningBoxSink sink) { g_sink = std::move(sink); }

}  // namespace Platform
