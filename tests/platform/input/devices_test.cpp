/*
 * Unit tests for the keyboard, mouse and joystick devices. Synthetic SDL events go straight in
 * through handleEvent and come back out through getDeviceData, for buffered presses and releases,
 * or through getState, for what is held now. A device records only while acquired, and its reads
 * report Ok, NotAcquired, BufferOverflow or InputLost. Each buffered event carries an offset that
 * names the key or button, with data 0x80 for a press or 0 for a release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_devices.h"
#include "sdl_events.h"

using namespace Platform;

namespace {

std::vector<InputEvent> readAll(cInputDevice& device, eReadResult* result = nullptr) {
  // count goes in as the buffer's capacity and comes back as the number of events written, which
  // resize trims to.
  std::vector<InputEvent> events(kEventBufferSize);
  UInt count = kEventBufferSize;
  const eReadResult r = device.getDeviceData(events.data(), count);
  if (result) *result = r;
  events.resize(count);
  return events;
}

TEST(KeyboardDevice, BuffersPressesAndReleasesButNotRepeats) {
  cKeyboardDevice keyboard;
  ASSERT_TRUE(keyboard.acquire());
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_A, true));
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_A, true, true));
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_RALT, true));
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_A, false));
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_F16, true));  // no scan code

  eReadResult result{};
  const std::vector<InputEvent> events = readAll(keyboard, &result);
  EXPECT_EQ(result, eReadResult::Ok);
  // A down, right Alt down, A up: the auto-repeat and F16 add nothing.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].offset, 30u);
  EXPECT_EQ(events[0].data, 0x80u);
  EXPECT_EQ(events[1].offset, 184u);
  EXPECT_EQ(events[2].offset, 30u);
  EXPECT_EQ(events[2].data, 0u);
  EXPECT_TRUE(readAll(keyboard).empty());

  KeyboardState state{};
  EXPECT_EQ(keyboard.getState(state), eReadResult::Ok);
  // The state shows what is held now: A was released and right Alt is still down.
  EXPECT_EQ(state[30], 0);
  EXPECT_EQ(state[184], 0x80);
}

TEST(KeyboardDevice, RecordsNothingUntilAcquired) {
  cKeyboardDevice keyboard;
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_B, true));
  eReadResult result{};
  EXPECT_TRUE(readAll(keyboard, &result).empty());
  EXPECT_EQ(result, eReadResult::NotAcquired);
  KeyboardState state{};
  EXPECT_EQ(keyboard.getState(state), eReadResult::NotAcquired);

  keyboard.acquire();
  // The press from before acquiring is not kept afterwards.
  EXPECT_TRUE(readAll(keyboard, &result).empty());
  EXPECT_EQ(result, eReadResult::Ok);
}

TEST(KeyboardDevice, KeepsTheFirst1024EventsOfAFrameAndReportsTheOverflow) {
  cKeyboardDevice keyboard;
  keyboard.acquire();
  // kEventBufferSize + 1 events alternate press and release, starting with a press at i = 0. The
  // last kept event, i = kEventBufferSize - 1, is expected to be a release, and the extra press is
  // dropped.
  for (UInt i = 0; i < kEventBufferSize + 1; ++i) keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_A, i % 2 == 0));
  eReadResult result{};
  const std::vector<InputEvent> events = readAll(keyboard, &result);
  EXPECT_EQ(result, eReadResult::BufferOverflow);
  ASSERT_EQ(events.size(), kEventBufferSize);
  EXPECT_EQ(events.back().data, 0u);
  // The overflow is reported on one read only.
  readAll(keyboard, &result);
  EXPECT_EQ(result, eReadResult::Ok);
}

TEST(KeyboardDevice, LosingFocusReleasesTheDeviceAndForgetsHeldKeys) {
  // Only a keyboard is given; the focus events sent through the collection reach it.
  cInputDevices devices(std::make_unique<cKeyboardDevice>(), nullptr, nullptr);
  cKeyboardDevice& keyboard = *devices.keyboard();
  keyboard.acquire();
  devices.handleEvent(SdlEvents::key(SDL_SCANCODE_W, true));
  devices.handleEvent(SdlEvents::focus(false));
  EXPECT_FALSE(keyboard.isAcquired());
  EXPECT_FALSE(keyboard.acquire());
  devices.handleEvent(SdlEvents::focus(true));
  EXPECT_TRUE(keyboard.acquire());
  // The W press from before focus was lost is gone from the buffer, and index 17 in the state
  // reads released.
  EXPECT_TRUE(readAll(keyboard).empty());
  KeyboardState state{};
  ASSERT_EQ(keyboard.getState(state), eReadResult::Ok);
  EXPECT_EQ(state[17], 0);
}

TEST(InputDevice, InjectedFailuresAreReportedOnce) {
  cKeyboardDevice keyboard;
  keyboard.acquire();
  keyboard.handleEvent(SdlEvents::key(SDL_SCANCODE_A, true));
  // The injected result replaces one read: that read returns no events and leaves the device
  // unacquired until acquire is called again.
  keyboard.failNextRead(eReadResult::InputLost);
  eReadResult result{};
  EXPECT_TRUE(readAll(keyboard, &result).empty());
  EXPECT_EQ(result, eReadResult::InputLost);
  readAll(keyboard, &result);
  EXPECT_EQ(result, eReadResult::NotAcquired);
  keyboard.acquire();
  readAll(keyboard, &result);
  EXPECT_EQ(result, eReadResult::Ok);
}

TEST(MouseDevice, MapsButtons) {
  const std::pair<Int, Int> cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2},
                                       {SDL_BUTTON_X1, 3},   {SDL_BUTTON_X2, 4},    {6, 5},
                                       {8, 7},               {9, -1},               {0, -1}};
  // Left, right and middle get 0, 1 and 2; from X1 up to 8, each SDL button gets one less than its
  // number; 0 and 9 give -1.
  for (const auto& [sdl, button] : cases) EXPECT_EQ(mouseButtonFromSdl(sdl), button) << sdl;

  cMouseDevice mouse;
  mouse.acquire();
  mouse.handleEvent(SdlEvents::button(SDL_BUTTON_RIGHT, true, 10, 20));
  mouse.handleEvent(SdlEvents::button(SDL_BUTTON_RIGHT, false, 11, 21));
  const std::vector<InputEvent> events = readAll(mouse);
  ASSERT_EQ(events.size(), 2u);
  // Right maps to index 1; the cursor follows the coordinates of the last button event.
  EXPECT_EQ(events[0].offset, kMouseButtonOffset + 1);
  EXPECT_EQ(events[0].data, 0x80u);
  EXPECT_EQ(events[1].data, 0u);
  EXPECT_EQ(mouse.getCursorX(), 11);
  EXPECT_EQ(mouse.getCursorY(), 21);
}

TEST(MouseDevice, SumsMovementAndWheelUntilRead) {
  cMouseDevice mouse;
  mouse.handleEvent(SdlEvents::motion(5, 5, 50, 50));  // not acquired: only the cursor moves
  EXPECT_EQ(mouse.getCursorX(), 5);
  mouse.acquire();
  mouse.handleEvent(SdlEvents::motion(8, 4, 3, -1));
  mouse.handleEvent(SdlEvents::motion(10, 4, 2, 0));
  mouse.handleEvent(SdlEvents::wheel(1));
  mouse.handleEvent(SdlEvents::wheel(-3));
  mouse.handleEvent(SdlEvents::wheel(1, true));
  MouseState state;
  ASSERT_EQ(mouse.getState(state), eReadResult::Ok);
  // Relative moves since acquiring sum to 3 + 2 = 5 and -1 + 0 = -1, leaving out the unacquired
  // move. Wheel notches 1 and -3, plus the flipped 1 counted as -1, give -3.
  EXPECT_EQ(state.x, 5);
  EXPECT_EQ(state.y, -1);
  EXPECT_EQ(state.z, -3 * kWheelDelta);
  // getState hands over the sums and resets them to zero.
  ASSERT_EQ(mouse.getState(state), eReadResult::Ok);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.z, 0);
  EXPECT_TRUE(readAll(mouse).empty());  // movement is state, not events
}

TEST(JoystickDevice, MapsHatsAndAxes) {
  const std::pair<UInt, ULong> hats[] = {{SDL_HAT_CENTERED, kHatCentred}, {SDL_HAT_UP, 0},
                                         {SDL_HAT_RIGHTUP, 4500},         {SDL_HAT_RIGHT, 9000},
                                         {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_DOWN, 18000},
                                         {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},
                                         {SDL_HAT_LEFTUP, 31500}};
  // Hundredths of a degree clockwise from up: right is 9000 and left is 27000, while centred has a
  // value of its own.
  for (const auto& [sdl, angle] : hats) EXPECT_EQ(hatAngle(sdl), angle) << sdl;
  const std::pair<Int, Long> axes[] = {{-32768, -32768}, {0, 0}, {32767, 32768}, {-1, -1}, {16384, 16384}};
  // Of these values, only 32767 changes, becoming 32768.
  for (const auto& [sdl, value] : axes) EXPECT_EQ(joystickAxisValue(sdl), value) << sdl;
}

TEST(JoystickDevice, FollowsItsOwnJoystickOnly) {
  cJoystickDevice joystick(7, nullptr);
  joystick.acquire();
  joystick.handleEvent(SdlEvents::joyButton(7, 31, true));
  joystick.handleEvent(SdlEvents::joyButton(8, 1, true));
  joystick.handleEvent(SdlEvents::joyButton(7, 32, true));
  joystick.handleEvent(SdlEvents::joyAxis(7, 1, -200));
  joystick.handleEvent(SdlEvents::joyAxis(8, 0, 500));
  joystick.handleEvent(SdlEvents::joyHat(7, 0, SDL_HAT_LEFT));

  // Only button 31 of joystick 7 is buffered: joystick 8's events are ignored, button 32 gives no
  // event, and axis and hat moves show only in the state.
  const std::vector<InputEvent> events = readAll(joystick);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].offset, kJoystickButtonOffset + 31);
  JoystickState state;
  ASSERT_EQ(joystick.getState(state), eReadResult::Ok);
  EXPECT_EQ(state.axes[0], 0);
  EXPECT_EQ(state.axes[1], -200);
  EXPECT_EQ(state.hats[0], 27000u);
  EXPECT_EQ(state.hats[1], kHatCentred);
  EXPECT_EQ(state.buttons[31], 0x80);
}

TEST(JoystickDevice, UnpluggedIsLostOnceThenCannotBeAcquired) {
  cJoystickDevice joystick(3, nullptr);
  joystick.acquire();
  joystick.handleEvent(SdlEvents::joyRemoved(3));
  eReadResult result{};
  // Removal is reported once as InputLost; after that the device stays unacquired and cannot be
  // acquired again.
  readAll(joystick, &result);
  EXPECT_EQ(result, eReadResult::InputLost);
  readAll(joystick, &result);
  EXPECT_EQ(result, eReadResult::NotAcquired);
  EXPECT_FALSE(joystick.acquire());
}

}  // namespace
