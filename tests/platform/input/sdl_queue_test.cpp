// The devices fed by the real message queue, with events put into SDL's own
// queue and a virtual joystick driven through SDL.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_devices.h"
#include "platform/messages.h"
#include "sdl_events.h"

using namespace Platform;

namespace {

class SdlQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the event and joystick subsystems are started; clearing the platform's message queue at
    // both ends keeps messages from leaking between tests.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    clearMessages();
  }
  void TearDown() override {
    clearMessages();
    SDL_Quit();
  }
  static void pump() {
    // Draining with peekMessage is what delivers the pushed events to the devices in these tests.
    Message message;
    while (peekMessage(message)) {
    }
  }
  // SDL_PushEvent returns 1 when the event is queued; a failed ASSERT here ends only push, not the
  // test.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static std::vector<InputEvent> read(cInputDevice& device) {
    std::vector<InputEvent> events(kEventBufferSize);
    UInt count = kEventBufferSize;
    // The read result is ignored; tests that need it call getDeviceData themselves.
    device.getDeviceData(events.data(), count);
    events.resize(count);
    return events;
  }
};

TEST_F(SdlQueue, KeyboardAndMouseSeeTheQueuedEvents) {
  const std::unique_ptr<cInputDevices> devices = cInputDevices::create();
  ASSERT_TRUE(devices->keyboard());
  ASSERT_TRUE(devices->mouse());
  EXPECT_TRUE(devices->getErrors().empty());
  devices->keyboard()->acquire();
  devices->mouse()->acquire();

  push(SdlEvents::key(SDL_SCANCODE_ESCAPE, true));
  push(SdlEvents::key(SDL_SCANCODE_ESCAPE, false));
  push(SdlEvents::button(SDL_BUTTON_LEFT, true, 101, 51));
  push(SdlEvents::wheel(2));
  pump();

  const std::vector<InputEvent> keys = read(*devices->keyboard());
  ASSERT_EQ(keys.size(), 2u);
  // Escape's code is 1, and the press and release arrive in order.
  EXPECT_EQ(keys[0].offset, 1u);
  EXPECT_EQ(keys[0].data, 0x80u);
  EXPECT_EQ(keys[1].data, 0u);
  const std::vector<InputEvent> buttons = read(*devices->mouse());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].offset, kMouseButtonOffset);
  EXPECT_EQ(devices->mouse()->getCursorX(), 101);
  MouseState state;
  ASSERT_EQ(devices->mouse()->getState(state), eReadResult::Ok);
  // Two wheel notches give 240.
  EXPECT_EQ(state.z, 240);
}

TEST_F(SdlQueue, StopsWatchingWhenDestroyed) {
  std::unique_ptr<cInputDevices> devices = cInputDevices::create();
  devices.reset();
  push(SdlEvents::key(SDL_SCANCODE_A, true));
  // SUCCEED only marks reaching this point; what is checked is that the pump above does not crash.
  pump();  // would reach freed devices if still watched
  SUCCEED();
}

TEST_F(SdlQueue, TheFirstJoystickIsOpenedAndFollowed) {
  // A virtual controller with 8 axes, 32 buttons and 2 hats, attached before create so that create
  // finds it as the first joystick.
  const Int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 32, 2);
  ASSERT_GE(index, 0) << SDL_GetError();
  const std::unique_ptr<cInputDevices> devices = cInputDevices::create();
  ASSERT_TRUE(devices->joystick());
  cJoystickDevice& joystick = *devices->joystick();
  joystick.acquire();
  SDL_Joystick* sdl = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_TRUE(sdl);

  SDL_JoystickSetVirtualButton(sdl, 4, SDL_PRESSED);
  // Full positive deflection is expected to read kAxisMax, and hat 1 set to down reads 18000; hats
  // 0 and 2 stay centred, hat 2 even though the device has only two hats.
  SDL_JoystickSetVirtualAxis(sdl, 0, 32767);
  SDL_JoystickSetVirtualHat(sdl, 1, SDL_HAT_DOWN);
  pump();

  const std::vector<InputEvent> events = read(joystick);
  // Only the button press is buffered; the axis and hat changes show in the state alone.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].offset, kJoystickButtonOffset + 4);
  EXPECT_EQ(events[0].data, 0x80u);
  JoystickState state;
  ASSERT_EQ(joystick.getState(state), eReadResult::Ok);
  EXPECT_EQ(state.axes[0], kAxisMax);
  EXPECT_EQ(state.hats[0], kHatCentred);
  EXPECT_EQ(state.hats[1], 18000u);
  EXPECT_EQ(state.hats[2], kHatCentred);

  // On the next pump the device sees the detach as a removal, so the following read reports
  // InputLost.
  SDL_JoystickDetachVirtual(index);
  pump();
  eReadResult result{};
  UInt count = kEventBufferSize;
  std::vector<InputEvent> buffer(kEventBufferSize);
  result = joystick.getDeviceData(buffer.data(), count);
  EXPECT_EQ(result, eReadResult::InputLost);
}

TEST_F(SdlQueue, NoJoystickIsNoError) {
  const std::unique_ptr<cInputDevices> devices = cInputDevices::create();
  EXPECT_FALSE(devices->joystick());
  EXPECT_TRUE(devices->getErrors().empty());
}

}  // namespace
