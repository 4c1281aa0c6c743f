#include "game_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "core/engine.h"
#include "core/logic.h"
#include "frontend_finder.h"
#include "logic/profile.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "settings/strings.h"
#include "system/gfxrenderer.h"
#include "test_support.h"
#include "widget_finder.h"

namespace Harness {

// A clock that moves by the frame time only; the frame limiter's sleeps
// move it too, as real sleeps would.
class cFrameClock : public Platform::iClock {
 public:
  cFrameClock() { Platform::setClock(this); }
  ~cFrameClock() override { Platform::setClock(nullptr); }
  UInt getTimeMs() override { return static_cast<UInt>(m_now_ms); }
  void sleepMs(UInt ms) override { m_now_ms += ms; }
  void yieldThread() override {}

  void advance() { m_now_ms += m_frame_ms; }

  Double m_now_ms = 1000.0;
  Double m_frame_ms = 1000.0 / 60.0;
};

namespace {

std::vector<cGameHarness::Finder>& finders() {
  static std::vector<cGameHarness::Finder> all;
  return all;
}

std::optional<ModalDialogFactory> g_saved_dialogs;

// Set while the harness pushes an event of its own.
Bool g_pushing = false;

// The window's focus, the pointer and the keys are the harness's alone. A
// real window system (x11) has its own: the pointer enters the new window
// where it happens to be, and on a shared display another program's window
// takes the focus, which pauses the game and releases the input devices;
// a press would then be lost before its release.
int harnessInputOnly(void*, SDL_Event* event) {
  if (g_pushing) return 1;
  switch (event->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT: return 0;
    case SDL_WINDOWEVENT:
      switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE: return 0;
        default: return 1;
      }
    default: return 1;
  }
}

}  // namespace

cGameHarness::cGameHarness() : cGameHarness(Options()) {}

cGameHarness::cGameHarness(const Options& options) : m_clock(std::make_unique<cFrameClock>()) {
  addDialogFinders();
  addFrontEndFinders();
  if (options.fresh_folders) TestSupport::freshDir("data");
  // A new program: nothing of the run before beside the files.
  Engine::cProfile::resetRun();
  for (const auto& [name, bytes] : options.files) TestSupport::writeFile(writablePath(name), bytes);
  for (const auto& [mode, factory] : options.screens) {
    m_saved_screens.emplace_back(mode, getScreenFactory(mode));
    setScreenFactory(mode, factory);
  }
  if (options.dialogs) {
    g_saved_dialogs = getModalDialogFactory();
    setModalDialogFactory(*options.dialogs);
  }
  Engine::EngineDesc desc;
  desc.m_no_sound = !options.sound;
  desc.m_on_init = &appInit;
  desc.m_on_shutdown = &appShutdown;
  desc.m_data_folder = "../bin/";  // the data set beside the program
  desc.m_single_instance = false;
  m_engine.reset(Engine::createEngine(desc));
  m_window_id = desc.m_hwnd->getWindowId();
  // Set with the window's event loop running (it forgets the filter when it
  // stops); what the window system queued so far goes.
  SDL_SetEventFilter(&harnessInputOnly, nullptr);
  if (options.dump_strings) Engine::iStringManager::instance()->setDumpStrings(true);
  m_engine->onInit();
}

cGameHarness::~cGameHarness() {
  if (!m_ended) {
    Platform::postQuitMessage(0);
    frames(1);
  }
  m_engine.reset();
  SDL_SetEventFilter(nullptr, nullptr);
  Platform::clearMessages();
  resetModeMachine();
  for (auto it = m_saved_screens.rbegin(); it != m_saved_screens.rend(); ++it) setScreenFactory(it->first, it->second);
  if (g_saved_dialogs) setModalDialogFactory(*g_saved_dialogs);
  g_saved_dialogs.reset();
}

Bool cGameHarness::frames(int n) {
  for (int i = 0; i < n && !m_ended; ++i) {
    Platform::Message message;
    while (Platform::peekMessage(message)) {
      if (message.message == Platform::WM_QUIT) {
        m_quit_code = static_cast<Int>(message.wparam);
        end();
        return false;
      }
      Platform::dispatchMessage(message);
    }
    m_clock->advance();
    applyFps();
    Engine::iLogic::instance()->tick();
    applyFps();
    ++m_frames;
  }
  return !m_ended;
}

// As the program's entry does when the engine's run returns: the engine
// goes, writing the settings.
void cGameHarness::end() {
  m_shutdown_result = m_engine->onShutdown();
  m_engine.reset();
  m_ended = true;
}

void cGameHarness::setFrameTime(Float seconds) { m_clock->m_frame_ms = static_cast<Double>(seconds) * 1000.0; }

void cGameHarness::setFps(Float fps) { m_fps = fps; }

// Both figures: the engine's and the renderer's, which the particle effects
// ask before they create an emitter.
void cGameHarness::applyFps() {
  if (!m_fps) return;
  Engine::iLogic::instance()->m_fps = *m_fps;
  gfxRenderer::instance()->setFps(*m_fps);
}

void cGameHarness::push(const SDL_Event& event) {
  SDL_Event copy = event;
  g_pushing = true;
  const int pushed = SDL_PushEvent(&copy);
  g_pushing = false;
  ASSERT_EQ(pushed, 1) << SDL_GetError();
}

void cGameHarness::pointerDown(const Vector2& at) {
  pointerMove(at);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = m_window_id;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = static_cast<Sint32>(std::lround(at.x));
  event.button.y = static_cast<Sint32>(std::lround(at.y));
  push(event);
}

void cGameHarness::pointerMove(const Vector2& to) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = m_window_id;
  event.motion.x = static_cast<Sint32>(std::lround(to.x));
  event.motion.y = static_cast<Sint32>(std::lround(to.y));
  event.motion.xrel = static_cast<Sint32>(std::lround(to.x - m_pointer.x));
  event.motion.yrel = static_cast<Sint32>(std::lround(to.y - m_pointer.y));
  push(event);
  m_pointer = to;
}

void cGameHarness::pointerUp(const Vector2& at) {
  pointerMove(at);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONUP;
  event.button.windowID = m_window_id;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = static_cast<Sint32>(std::lround(at.x));
  event.button.y = static_cast<Sint32>(std::lround(at.y));
  push(event);
}

void cGameHarness::tap(const Vector2& at) {
  pointerDown(at);
  frames(1);
  pointerUp(at);
  frames(1);
}

void cGameHarness::tap(const Rect& on) { tap(Vector2((on.left + on.right) / 2.0f, (on.top + on.bottom) / 2.0f)); }

void cGameHarness::tap(const std::string& query) {
  const std::optional<Rect> where = find(query);
  if (where)
    tap(*where);
  else
    ADD_FAILURE() << "nothing on the screen is \"" << query << '"';
}

Bool cGameHarness::waitFor(const std::function<Bool()>& condition, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    if (!frames(1)) return false;
  }
  return condition();
}

Bool cGameHarness::toMainMenu() {
  const Bool reached = waitFor([this] {
    if (getAppMode() == kModeMainMenu && getAppState() == kStateRunning) return true;
    if (getAppMode() == kModeSplash) tap(Vector2(500.0f, 300.0f));
    return false;
  });
  frames(1);
  return reached;
}

void cGameHarness::createPlayer(const std::string& name) {
  type(name);
  frames(1);
  tap("btnok");
  frames(1);
}

void cGameHarness::type(const std::string& text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = m_window_id;
  const std::size_t room = sizeof event.text.text - 1;
  for (std::size_t at = 0; at < text.size();) {
    // Whole characters only: never split a UTF-8 sequence between events.
    std::size_t end = std::min(text.size(), at + room);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    SDL_strlcpy(event.text.text, text.substr(at, end - at).c_str(), sizeof event.text.text);
    push(event);
    at = end;
  }
}

void cGameHarness::key(Int sdl_keycode, UInt16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = m_window_id;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sdl_keycode;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sdl_keycode);
  event.key.keysym.mod = modifiers;
  push(event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  push(event);
}

void cGameHarness::requestClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = m_window_id;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  push(event);
}

void cGameHarness::setFocus(Bool focused) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = m_window_id;
  event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  push(event);
}

void cGameHarness::addFinder(Finder finder) { finders().push_back(std::move(finder)); }

std::optional<Rect> cGameHarness::find(const std::string& query) const {
  for (const Finder& finder : finders())
    if (std::optional<Rect> found = finder(query)) return found;
  return std::nullopt;
}

std::string cGameHarness::writablePath(const std::string& name) const {
  const char* home = std::getenv("XDG_DATA_HOME");
  return std::string(home ? home : "") + "/orvanta/" + name;
}

}  // namespace Harness
