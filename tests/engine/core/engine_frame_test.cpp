// The whole engine on SDL's offscreen driver: events pushed into the window
// travel through the message queue, the window procedure and the input to
// the handlers, within the tick's order: input, drawing, then the update.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cengine.h"
#include "fake_clock.h"
#include "core/logic.h"
#include "input/cinput.h"
#include "platform/messages.h"

namespace {

std::vector<std::string> g_log;

void onChar(UInt16 c, void*) { g_log.push_back("char " + std::to_string(c)); }
void onVirtualKey(Int key, void*) { g_log.push_back("vk " + std::to_string(key)); }
void onBackspaceDown(void*) { g_log.push_back("backspace down"); }
void onLeftPress(void*) { g_log.push_back("left press"); }

Engine::cInput* input() { return static_cast<Engine::cInput*>(Engine::iInput::instance()); }

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void pushInputIntoWindow(UInt id) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = id;
  SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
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
}

int g_frames = 0;
UInt g_window_id = 0;

TEST(EngineFrame, TypedTextAndAClickArriveBeforeTheFrameIsDrawnAndUpdated) {
  Engine::EngineDesc desc;
  desc.m_single_instance = false;
  desc.m_no_sound = true;
  desc.m_data_folder = "../bin/";
  std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
  input()->addCharHandler(&onChar, nullptr);
  input()->addVirtualKeyHandler(&onVirtualKey, nullptr);
  input()->addHandler(256 + 14, &onBackspaceDown, nullptr);
  input()->addHandler(520, &onLeftPress, nullptr);
  Engine::iLogic::instance()->setRenderCallback([] { g_log.push_back("render"); });
  // The first frame acquires the devices; its update pushes the events. The
  // run ends after the frame that saw the touch, or after 20 frames.
  Engine::iLogic::instance()->setUpdateCallback([](Float) {
    if (++g_frames == 1) {
      g_log.clear();
      pushInputIntoWindow(g_window_id);
      return;
    }
    g_log.push_back("update");
    if (input()->getTouchCount() == 1 || g_frames == 20) Platform::postQuitMessage(0);
  });
  g_window_id = desc.m_hwnd->getWindowId();

  engine->run();
  // Characters and virtual keys go first, then the devices' events.
  EXPECT_EQ(g_log, (std::vector<std::string>{"char 104", "char 233", "char 8", "vk 8", "backspace down",
                                             "left press", "render", "update"}));
  Vector2 position;
  EXPECT_TRUE(input()->getTouchPosition(0, &position));
  EXPECT_EQ(position, Vector2(30.0f, 40.0f));
}

}  // namespace

namespace {

// Sleeps are recorded and end the run after the third: a suspended engine
// that never sleeps would never end.
class QuitAfterThreeSleeps : public FakeClock {
 public:
  void sleepMs(UInt ms) override {
    FakeClock::sleepMs(ms);
    if (m_sleeps.size() == 3) Platform::postQuitMessage(0);
  }
};

int g_suspended_renders = 0;

TEST(EngineFrame, AMinimisedEngineSleepsAFrameBetweenLooksAtItsQueue) {
  Engine::EngineDesc desc;
  desc.m_single_instance = false;
  desc.m_no_sound = true;
  desc.m_data_folder = "../bin/";
  std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
  Engine::iLogic::instance()->setRenderCallback([] { ++g_suspended_renders; });
  Platform::sendMessage(desc.m_hwnd, Platform::WM_SYSCOMMAND, Platform::SC_MINIMIZE, 0);
  ASSERT_TRUE(Engine::iLogic::instance()->isSuspended());
  QuitAfterThreeSleeps clock;
  engine->run();
  EXPECT_EQ(clock.m_sleeps, (std::vector<UInt>{16, 16, 16}));
  EXPECT_EQ(g_suspended_renders, 0);
}

}  // namespace
