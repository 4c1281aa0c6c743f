#pragma once
// The first joystick as a buffered device: its 32 buttons as events, and
// the state of 8 axes and 4 point-of-view hats.
#include <array>

#include "platform/input/input_device.h"

struct _SDL_Joystick;

namespace Platform {

// Button b's event offset is kJoystickButtonOffset + b (b = 0..31).
constexpr UInt kJoystickButtonOffset = 48;
constexpr Int kJoystickButtons = 32;
constexpr Int kJoystickAxes = 8;
constexpr Int kJoystickHats = 4;
// A hat at rest.
constexpr ULong kHatCentred = 0xFFFFFFFFu;
// Axis range.
constexpr Long kAxisMin = -32768;
constexpr Long kAxisMax = 32768;

struct JoystickState {
  // x, y, z, x rotation, y rotation, z rotation, slider 0, slider 1
  // (0 for axes the joystick lacks).
  std::array<Long, kJoystickAxes> axes{};
  // Hundredths of a degree clockwise from up, kHatCentred at rest or missing.
  std::array<ULong, kJoystickHats> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};
  std::array<unsigned char, kJoystickButtons> buttons{};
};

class cJoystickDevice : public cInputDevice {
 public:
  // Follows the events of the SDL joystick with this instance id; `joystick`
  // (may be null in tests) is closed with the device and gives the starting
  // state.
  cJoystickDevice(Int instance_id, _SDL_Joystick* joystick);
  ~cJoystickDevice() override;

  void handleEvent(const SDL_Event& event) override;
  eReadResult getState(JoystickState& state);

 private:
  Int m_instance_id;
  _SDL_Joystick* m_joystick;
  JoystickState m_state;
};

// SDL's axis value (-32768..32767) in the device range (kAxisMin..kAxisMax).
Long joystickAxisValue(Int sdl_value);
// SDL's hat bits as hundredths of a degree clockwise from up.
ULong hatAngle(UInt sdl_hat);

}  // namespace Platform
