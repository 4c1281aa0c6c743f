#pragma once
#include <functional>

#include "core/types.h"

struct SDL_Window;

namespace Platform {

// A modal warning box with an OK button, shown also before the video starts;
// it belongs to the game's window while that is on the screen (shown and
// not minimised), so a window manager keeps it above the window;
// the text always goes to stderr as well ("<title>: <text>", or the text
// alone when its first line is the title). No box on SDL's offscreen and
// dummy drivers, nor once a termination signal has come. While the box
// waits, SIGTERM, SIGINT and SIGHUP end it (under X, SDL shows it from a
// process of its own, which the signal ends) and the game goes on to its
// orderly end; the box also ends with the program.
void showWarningBox(const String& title, const String& text);

// While set, boxes go to the sink instead of the screen (the stderr line
// stays): tests count them and see the window they belong to (null for
// none), and no box waits for a click. A process the sink forks is taken
// for the box's, as SDL's is. Empty: the screen.
using WarningBoxSink = std::function<void(const String& title, const String& text, SDL_Window* parent)>;
void setWarningBoxSink(WarningBoxSink sink);

}  // namespace Platform
