#pragma once
// A cInput on devices fed directly with synthetic SDL events, and handlers
// that record which code they were registered for.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "input/cinput.h"
#include "sdl_events.h"

class InputTest : public ::testing::Test {
 public:
  struct Tag {
    std::vector<Int>* log;
    Int code;
  };
  static void record(void* instance) {
    const Tag* tag = static_cast<const Tag*>(instance);
    tag->log->push_back(tag->code);
  }

 protected:
  static constexpr SDL_JoystickID kJoystickId = 5;

  InputTest() {
    input = std::make_unique<Engine::cInput>(std::make_unique<Platform::cInputDevices>(
        std::make_unique<Platform::cKeyboardDevice>(), std::make_unique<Platform::cMouseDevice>(),
        std::make_unique<Platform::cJoystickDevice>(kJoystickId, nullptr)));
    input->acquireDevices();
  }

  void feed(const SDL_Event& event) { input->devices().handleEvent(event); }

  // Registers a handler that logs `code` to `calls`.
  void watch(Int code) {
    m_tags.push_back(Tag{&calls, code});
    input->addHandler(code, &record, &m_tags.back());
  }

  std::unique_ptr<Engine::cInput> input;
  std::vector<Int> calls;

 private:
  std::deque<Tag> m_tags;
};
