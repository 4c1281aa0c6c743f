#pragma once
// A window-message queue in place of the Windows one. SDL events are
// translated into these messages, one event possibly into several, and the
// engine's window procedure handles them.
//
// The codes and parameters follow the Windows conventions the engine was
// written for: WM_ACTIVATE's wParam is 0 (deactivated), 1 or 2 (activated),
// plus 0x10000 when the window is minimised; WM_KEYDOWN carries a Windows
// virtual-key number; WM_CHAR one UTF-16 unit.
//
// Focus changes and minimising also send WM_ACTIVATEAPP (1 when the program
// becomes the active one, 0 when it stops being it), once per change.
//
// A window-manager close and SDL's quit event become WM_CLOSE, a close
// request; only postQuitMessage makes WM_QUIT, and so does SIGTERM, SIGINT
// or SIGHUP once quitOnTerminationSignals has run.
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/types.h"
#include "platform/window.h"

union SDL_Event;

namespace Platform {

enum : UInt {
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_NCLBUTTONDBLCLK = 0x00A3,
  WM_KEYDOWN = 0x0100,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
};

enum : UInt {
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_KEYMENU = 0xF100,
  SC_RESTORE = 0xF120,
};

enum : UInt { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2, VK_RETURN = 0x0D };

struct Message {
  WindowHandle window = nullptr;
  UInt message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

using WindowProc = std::intptr_t (*)(WindowHandle, UInt, std::uintptr_t, std::intptr_t);

// The window procedure that dispatchMessage and sendMessage call.
void setWindowProc(WindowProc proc);

// Takes the next message: posted ones first, then translated SDL events.
// False when there is none.
Bool peekMessage(Message& out);
void postMessage(const Message& message);
void postQuitMessage(Int code);
std::intptr_t dispatchMessage(const Message& message);
// Calls the window procedure at once, as a synchronous send does.
std::intptr_t sendMessage(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t lparam);
// What the window does when the procedure does not handle a message.
std::intptr_t defWindowProc(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t lparam);

// The main window that SDL events are attributed to.
void setMainWindow(WindowHandle window);
WindowHandle mainWindow();

// Every SDL event taken from SDL's queue is shown to these observers before
// it is translated (the input devices buffer their events this way).
// Returns an id for removeEventObserver.
Int addEventObserver(std::function<void(const SDL_Event&)> observer);
void removeEventObserver(Int id);

// Called each time the queue is polled (the single-instance listener).
void setPollHook(std::function<void()> hook);

// From now on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, the
// terminal closed) post WM_QUIT at the next peek instead of a close request;
// one the program was started ignoring (nohup) stays ignored. Call it before
// SDL starts: SDL's own handlers are switched off.
//
// A watchdog thread sees that the signal is answered: when no peek has
// handed out WM_QUIT within kTerminationAnswerGrace of the signal (a main
// thread stuck in a long load or a blocked call), or the orderly end that
// follows has not finished within kOrderlyEndGrace more, the program ends as
// the signal's default action would (killed by it). Saves replace whole
// files, so nothing saved is lost.
void quitOnTerminationSignals();
constexpr std::chrono::seconds kTerminationAnswerGrace{3};
constexpr std::chrono::seconds kOrderlyEndGrace{10};
// Whether one of those signals has come since then.
Bool terminationRequested();
// The orderly end after WM_QUIT is over (the engine and its saves are gone):
// the watchdog no longer ends the program.
void finishedOrderlyEnd();

// Drops every queued message (tests).
void clearMessages();

}  // namespace Platform
