/*
 * Builds cInput with missing devices and checks what it logs and how it behaves without them. The
 * log is routed to stderr at static initialisation so that the error lines can be captured.
 * Without a keyboard or mouse, each missing one is logged as an error, while a missing joystick
 * logs nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/cinput.h"
#include "math/vector2.h"

namespace {

// The log lines go to stderr in this program.
const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

Int g_calls = 0;
void count(void*) { ++g_calls; }

TEST(MissingDevices, AreLoggedAndLeftOut) {
  ASSERT_TRUE(kLogToStderr);
  testing::internal::CaptureStderr();
  Engine::cInput input(std::make_unique<Platform::cInputDevices>(nullptr, nullptr, nullptr));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("(EE) Input: no keyboard device."), std::string::npos) << log;
  EXPECT_NE(log.find("(EE) Input: no mouse device."), std::string::npos) << log;

  // Acquiring still succeeds when there are no devices.
  EXPECT_TRUE(input.acquireDevices());
  EXPECT_FALSE(input.hasJoystick());
  input.addHandler(520, &count, nullptr);
  input.addHandler(512, &count, nullptr);
  input.emulateLeftClick();
  input.resetMouseWheel();
  input.setMouseExclusive(true);
  input.update();
  // The emulated click still runs the press and release handlers, twice in all, even with no
  // mouse.
  EXPECT_EQ(g_calls, 2);
  EXPECT_FALSE(input.isKeyDown(1));
  EXPECT_EQ(input.getTouchCount(), 0);
  Vector2 position;
  EXPECT_FALSE(input.getTouchPosition(0, &position));
}

TEST(MissingDevices, NoJoystickIsNoError) {
  testing::internal::CaptureStderr();
  {
    Engine::cInput input(std::make_unique<Platform::cInputDevices>(
        std::make_unique<Platform::cKeyboardDevice>(), std::make_unique<Platform::cMouseDevice>(), nullptr));
  }
  // A missing joystick leaves no error line.
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("(EE)"), std::string::npos);
}

}  // namespace
