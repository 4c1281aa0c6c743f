// Text typed and a click made into a window of the running program reach
// the input's handlers through SDL's queue, the message queue and the
// window procedure.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/cinput.h"
#include "math/vector2.h"
#include "platform/messages.h"

using namespace Platform;

namespace {

// Read by windowProc, so it must point at a live cInput whenever messages are dispatched.
Engine::cInput* g_input = nullptr;

// Turns window messages into input: characters go to the character queue and key-downs to the
// virtual-key queue. On activation, the low word of wparam decides whether the devices are
// released or acquired. All messages other than these two reach the default procedure, and so does
// activation after it is handled.
std::intptr_t windowProc(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t lparam) {
  switch (message) {
    case WM_CHAR:
      g_input->pushChar(static_cast<UInt16>(wparam));
      return 0;
    case WM_KEYDOWN:
      g_input->pushVirtualKey(static_cast<Int>(wparam));
      return 0;
    case WM_ACTIVATE:
      if ((wparam & 0xFFFF) == WA_INACTIVE)
        g_input->unacquireDevices();
      else
        g_input->acquireDevices();
      return defWindowProc(window, message, wparam, lparam);
    default:
      return defWindowProc(window, message, wparam, lparam);
  }
}

struct Seen {
  std::u16string text;
  std::vector<Int> keys;
  std::vector<Int> codes;
};
void onChar(UInt16 c, void* seen) { static_cast<Seen*>(seen)->text.push_back(static_cast<char16_t>(c)); }
void onKey(Int key, void* seen) { static_cast<Seen*>(seen)->keys.push_back(key); }
void onPress(void* seen) { static_cast<Seen*>(seen)->codes.push_back(520); }
void onRelease(void* seen) { static_cast<Seen*>(seen)->codes.push_back(512); }
void onBackspace(void* seen) { static_cast<Seen*>(seen)->codes.push_back(256 + 14); }

// Dispatches all pending messages before update, so characters and keys queued by windowProc reach
// their handlers in the same frame.
void frame() {
  Message message;
  while (peekMessage(message)) dispatchMessage(message);
  g_input->update();
}

// An ASSERT inside a helper ends only the helper, not the test.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

TEST(InputWindow, TypedTextAndAClickArrive) {
  cWindow window("input", 320, 240);
  SDL_ShowWindow(window.getSdlWindow());
  setMainWindow(&window);
  setWindowProc(&windowProc);
  clearMessages();
  {
    Engine::cInput input;
    g_input = &input;
    Seen seen;
    input.addCharHandler(&onChar, &seen);
    input.addVirtualKeyHandler(&onKey, &seen);
    input.addHandler(520, &onPress, &seen);
    input.addHandler(512, &onRelease, &seen);
    input.addHandler(256 + 14, &onBackspace, &seen);
    // This first frame's update acquires the devices, so the events pushed next are reported.
    frame();  // the devices are acquired by now

    const UInt id = window.getWindowId();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    // Per the expectation below, the multi-byte text arrives as two characters.
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 30;
    click.button.y = 40;
    push(click);
    frame();

    // The backspace key also yields the character 8, after the typed text.
    EXPECT_EQ(seen.text, u"h\u00e9\b");
    EXPECT_EQ(seen.keys, std::vector<Int>{0x08});
    // The backspace press set (256 + 14) runs before the click's 520, in the order the events were
    // pushed.
    EXPECT_EQ(seen.codes, (std::vector<Int>{256 + 14, 520}));
    EXPECT_EQ(input.getTouchCount(), 1);
    Vector2 position;
    ASSERT_TRUE(input.getTouchPosition(0, &position));
    // The touch sits at the click's pixel position.
    EXPECT_EQ(position, Vector2(30.0f, 40.0f));

    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    push(click);
    frame();
    EXPECT_EQ(seen.codes.back(), 512);
    EXPECT_EQ(input.getTouchCount(), 0);
    // Cleared while the input still exists, before it goes out of scope.
    g_input = nullptr;
  }
  // The window procedure and main window are unset after the input is gone.
  setWindowProc(nullptr);
  setMainWindow(nullptr);
}

}  // namespace
