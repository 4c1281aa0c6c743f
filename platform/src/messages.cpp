/*
 * Turns SDL events into Windows-style messages on one queue: peekMessage polls SDL only when the
 * queue is empty, translates each event into posts, and hands messages out oldest first;
 * dispatchMessage passes them to the window procedure or defWindowProc. Observers see each polled
 * raw event before its translation.
 */
#include "platform/messages.h"

#include <SDL.h>

#include <deque>
#include <map>

#include "platform/virtual_keys.h"
#include "termination_signals.h"

namespace Platform {

namespace {

std::deque<Message> g_queue;
WindowProc g_window_proc = nullptr;
WindowHandle g_main_window = nullptr;
std::map<Int, std::function<void(const SDL_Event&)>> g_observers;
Int g_next_observer_id = 1;
std::function<void()> g_poll_hook;
// Whether the program is the active one, as the window system last said.
Bool g_app_active = false;

void post(UInt message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) {
  g_queue.push_back(Message{g_main_window, message, wparam, lparam});
}

// WM_ACTIVATEAPP when the program gains or loses the user, as Windows sends
// it: a focus change, and a minimise (under a window manager the minimise
// arrives before the focus loss, which then reports a minimised window).
void setAppActive(Bool active) {
  // Only a change posts WM_ACTIVATEAPP, so a focus loss that follows a minimise does not send it a
  // second time.
  if (g_app_active == active) return;
  g_app_active = active;
  post(WM_ACTIVATEAPP, active ? 1 : 0);
}

void translateWindowEvent(const SDL_WindowEvent& event) {
  // Focus events carry the minimised state in wparam's high word (0x10000), beside WA_ACTIVE or
  // WA_INACTIVE.
  const Bool minimised = g_main_window && g_main_window->isMinimised();
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      post(WM_CLOSE);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      post(WM_ACTIVATE, WA_ACTIVE | (minimised ? 0x10000u : 0u));
      setAppActive(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      post(WM_ACTIVATE, WA_INACTIVE | (minimised ? 0x10000u : 0u));
      setAppActive(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (g_main_window) g_main_window->setMinimised(true);
      post(WM_SYSCOMMAND, SC_MINIMIZE);
      setAppActive(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (g_main_window) g_main_window->setMinimised(false);
      post(WM_SYSCOMMAND, SC_RESTORE);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (g_main_window) g_main_window->setMinimised(false);
      post(WM_SYSCOMMAND, SC_MAXIMIZE);
      break;
    default:
      break;
  }
}

// Keys whose WM_CHAR Windows makes from the key itself; SDL's text input
// does not send them.
UInt controlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

void translateKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keycode key = event.keysym.sym;
  const Bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  // Alt+Enter becomes a WM_SYSKEYDOWN of VK_RETURN; every other Alt combination posts nothing.
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    post(WM_SYSKEYDOWN, VK_RETURN);
    return;
  }
  if (alt) return;
  // F10, like Alt, belongs to the system menu: never a plain key press.
  if (key == SDLK_F10) {
    post(WM_SYSKEYDOWN, 0x79);
    return;
  }
  const UInt vk = virtualKeyFromSdl(key);
  // One key may give both messages, WM_KEYDOWN first, and a key with no virtual key can still give
  // its control character.
  if (vk) post(WM_KEYDOWN, vk);
  if (const UInt c = controlCharacter(key)) post(WM_CHAR, c);
}

void translateText(const char* utf8) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    unsigned code = *p;
    // The lead byte sets how many continuation bytes follow (0xF0 and up three, 0xE0 two, 0xC0
    // one), and its low bits start the code point.
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    // Each continuation byte (10xxxxxx) adds six bits: for 0xC3 0xA9, 0x03 becomes (0x03 << 6) |
    // 0x29 = 0xE9.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
    // A sequence cut short by a byte that does not continue it is dropped, and that byte is read
    // again as a lead.
    if (extra > 0) continue;
    // Code points past 0xFFFF go out as a UTF-16 surrogate pair, high half first: U+1F600 gives
    // 0xD83D, then 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      post(WM_CHAR, 0xD800 + (code >> 10));
      post(WM_CHAR, 0xDC00 + (code & 0x3FF));
    } else {
      post(WM_CHAR, code);
    }
  }
}

void translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      post(WM_CLOSE);
      break;
    case SDL_WINDOWEVENT:
      translateWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      translateKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      translateText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      post(WM_MOUSEMOVE);
      break;
    default:
      break;
  }
}

void pollSdl() {
  if (g_poll_hook) g_poll_hook();
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event event;
  // Polling stops as soon as an event has posted something, so messages come out one SDL event's
  // worth at a time, in order.
  while (g_queue.empty() && SDL_PollEvent(&event)) {
    // The observers are copied first, so an observer may add or remove observers during the call
    // without breaking the loop.
    for (auto& [id, observer] : std::map<Int, std::function<void(const SDL_Event&)>>(g_observers)) observer(event);
    translate(event);
  }
}

}  // namespace

void setWindowProc(WindowProc proc) { g_window_proc = proc; }
void setMainWindow(WindowHandle window) {
  g_main_window = window;
  g_app_active = false;
}
WindowHandle mainWindow() { return g_main_window; }

Bool peekMessage(Message& out) {
  // A pending termination quit is queued behind whatever messages are already waiting.
  if (takeTerminationQuit()) post(WM_QUIT, 0);
  if (g_queue.empty()) pollSdl();
  if (g_queue.empty()) return false;
  out = g_queue.front();
  g_queue.pop_front();
  if (out.message == WM_QUIT) noteQuitTaken();
  return true;
}

void postMessage(const Message& message) { g_queue.push_back(message); }

void postQuitMessage(Int code) { post(WM_QUIT, static_cast<std::uintptr_t>(code)); }

std::intptr_t dispatchMessage(const Message& message) {
  if (!g_window_proc) return defWindowProc(message.window, message.message, message.wparam, message.lparam);
  return g_window_proc(message.window, message.message, message.wparam, message.lparam);
}

std::intptr_t sendMessage(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t lparam) {
  return dispatchMessage(Message{window, message, wparam, lparam});
}

std::intptr_t defWindowProc(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t) {
  if (!window) return 0;
  switch (message) {
    case WM_SYSCOMMAND:
      // Minimise and restore act only when the window's state differs, so repeating them does
      // nothing.
      if (wparam == SC_MINIMIZE && !window->isMinimised()) window->minimise();
      if (wparam == SC_RESTORE && window->isMinimised()) window->restore();
      return 0;
    case WM_CLOSE:
      post(WM_DESTROY);
      return 0;
    default:
      return 0;
  }
}

Int addEventObserver(std::function<void(const SDL_Event&)> observer) {
  // Ids start at 1 and are never reused, so removing a stale id cannot drop a newer observer.
  const Int id = g_next_observer_id++;
  g_observers[id] = std::move(observer);
  return id;
}

void removeEventObserver(Int id) { g_observers.erase(id); }

void setPollHook(std::function<void()> hook) { g_poll_hook = std::move(hook); }

void clearMessages() { g_queue.clear(); }

}  // namespace Platform
