/*
 * Checks how SDL events pushed on the queue come out of peekMessage as Windows-style messages:
 * quit and close requests, focus and window state, keys, text, and the observers that see raw
 * events, along with the window's click-through hint and the key table. The fixture starts SDL's
 * event subsystem and makes its window the main one before each test, and clears waiting messages
 * so a test sees only what it pushes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/messages.h"
#include "platform/virtual_keys.h"

namespace {

using namespace Platform;

// A drained message reduced to what the tests compare; operator<< prints it in hex when an
// expectation fails.
struct Posted {
  UInt message;
  std::uintptr_t wparam;
  bool operator==(const Posted& o) const { return message == o.message && wparam == o.wparam; }
};

std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << std::hex << "{" << p.message << "," << p.wparam << "}";
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    setMainWindow(&m_window);
    clearMessages();
  }
  void TearDown() override {
    setMainWindow(nullptr);
    SDL_Quit();
  }
  // Reads until peekMessage finds nothing, so each call empties the queue and keeps the order the
  // messages were posted in.
  std::vector<Posted> drain() {
    std::vector<Posted> out;
    Message m;
    while (peekMessage(m)) out.push_back({m.message, m.wparam});
    return out;
  }
  // Only keycode and modifiers are set and no text event follows, so any WM_CHAR seen comes from
  // the key alone.
  void pushKey(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void pushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  cWindow m_window;
};

TEST_F(Messages, CloseAndQuitEventsAreCloseRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  pushWindow(SDL_WINDOWEVENT_CLOSE);
  // A quit and a window close both become WM_CLOSE with wparam 0; only postQuitMessage gives
  // WM_QUIT.
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_CLOSE, 0}, {WM_CLOSE, 0}}));
  postQuitMessage(0);
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_QUIT, 0}}));
}

// The program never had the focus here, so losing it posts no WM_ACTIVATEAPP 0; the loss after the
// minimise carries 0x10000 in its wparam, and gaining the focus posts WA_ACTIVE followed by
// WM_ACTIVATEAPP 1.
TEST_F(Messages, WindowStateEvents) {
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_MINIMIZED);
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_RESTORED);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindow(SDL_WINDOWEVENT_MAXIMIZED);
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_ACTIVATE, WA_INACTIVE},
                                          {WM_SYSCOMMAND, SC_MINIMIZE},
                                          {WM_ACTIVATE, WA_INACTIVE | 0x10000},
                                          {WM_SYSCOMMAND, SC_RESTORE},
                                          {WM_ACTIVATE, WA_ACTIVE},
                                          {WM_ACTIVATEAPP, 1},
                                          {WM_SYSCOMMAND, SC_MAXIMIZE}}));
}

// Under a window manager the minimise comes before the focus loss, whose
// WM_ACTIVATE then reports a minimised window and changes nothing: the
// program's deactivation (which pauses the sound) is WM_ACTIVATEAPP 0.
TEST_F(Messages, MinimisingOrLosingTheFocusDeactivatesTheProgramOnce) {
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindow(SDL_WINDOWEVENT_MINIMIZED);
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_RESTORED);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_ACTIVATE, WA_ACTIVE},
                                          {WM_ACTIVATEAPP, 1},
                                          {WM_SYSCOMMAND, SC_MINIMIZE},
                                          {WM_ACTIVATEAPP, 0},
                                          {WM_ACTIVATE, WA_INACTIVE | 0x10000},
                                          {WM_SYSCOMMAND, SC_RESTORE},
                                          {WM_ACTIVATE, WA_ACTIVE},
                                          {WM_ACTIVATEAPP, 1},
                                          {WM_ACTIVATE, WA_INACTIVE},
                                          {WM_ACTIVATEAPP, 0}}));
}

// A letter gives only WM_KEYDOWN with its upper-case code; backspace and escape also post their
// control character; Return with Alt held becomes WM_SYSKEYDOWN with no character.
TEST_F(Messages, KeysBecomeVirtualKeysAndControlCharacters) {
  pushKey(SDLK_a);
  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_RETURN, KMOD_LALT);
  pushKey(SDLK_F5);
  pushKey(SDLK_ESCAPE);
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_KEYDOWN, 'A'},
                                          {WM_KEYDOWN, 0x08},
                                          {WM_CHAR, 8},
                                          {WM_SYSKEYDOWN, VK_RETURN},
                                          {WM_KEYDOWN, 0x74},
                                          {WM_KEYDOWN, 0x1B},
                                          {WM_CHAR, 27}}));
}

// Each UTF-8 character becomes one WM_CHAR per UTF-16 unit: the two-byte one gives one unit, the
// four-byte one a high then a low surrogate.
TEST_F(Messages, TextBecomesUtf16Units) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof e.text.text);
  SDL_PushEvent(&e);
  EXPECT_EQ(drain(), (std::vector<Posted>{{WM_CHAR, 'a'}, {WM_CHAR, 0xE9}, {WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}));
}

// Observers run while drain pumps the queue and see the mouse motion as well as the key; the key
// pushed after removal is not seen.
TEST_F(Messages, ObserversSeeEveryEventBeforeTranslation) {
  std::vector<Uint32> seen;
  const Int id = addEventObserver([&](const SDL_Event& e) { seen.push_back(e.type); });
  pushKey(SDLK_b);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&motion);
  drain();
  removeEventObserver(id);
  pushKey(SDLK_c);
  drain();
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_MOUSEMOTION}));
}

// Under a window manager, SDL's X11 back end drops a press that comes within
// a moment of the focus unless told otherwise: the player's click on a
// window in the background did nothing. Only a real X server with a window
// manager shows the drop, so the test reads what the window leaves set.
TEST(Window, TheClickThatFocusesTheWindowReachesTheGame) {
  // The hint starts at the value that drops the click, so passing shows the window's constructor
  // set it; the default SDL_FALSE makes an unset hint fail too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  cWindow window("focus click", 64, 64);
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

// The expected values are Windows virtual-key codes; SDLK_MENU has none and maps to 0.
TEST(VirtualKeys, Table) {
  const struct {
    SDL_Keycode sdl;
    UInt vk;
  } cases[] = {{SDLK_z, 'Z'}, {SDLK_7, '7'}, {SDLK_F12, 0x7B}, {SDLK_KP_5, 0x65}, {SDLK_KP_0, 0x60},
               {SDLK_LEFT, 0x25}, {SDLK_DELETE, 0x2E}, {SDLK_SPACE, 0x20}, {SDLK_MENU, 0}};
  // The keycode is printed with a failure to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

}  // namespace
