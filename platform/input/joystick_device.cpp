/*
 * Keeps one SDL joystick's axes, hats and buttons as a state snapshot updated from SDL events, and
 * queues only button changes as buffered events. Axis values are rescaled to kAxisMin..kAxisMax.
 * Hats become angles counted clockwise from up, with right as 9000. The constructor reads the
 * current positions, so getState reflects controls already held before any event arrives. Removal
 * of this instance marks the device gone.
 */
#include "platform/input/joystick_device.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {

Long joystickAxisValue(Int sdl_value) {
  // SDL stops one short of the top of the range; stretch the positive half.
  if (sdl_value <= 0) return std::max<Long>(sdl_value, kAxisMin);
  return static_cast<Long>((static_cast<LongLong>(std::min(sdl_value, 32767)) * kAxisMax) / 32767);
}

ULong hatAngle(UInt sdl_hat) {
  switch (sdl_hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // The centred position and any combination not listed read as kHatCentred.
    default: return kHatCentred;
  }
}

cJoystickDevice::cJoystickDevice(Int instance_id, SDL_Joystick* joystick)
    : m_instance_id(instance_id), m_joystick(joystick) {
  if (!joystick) return;
  // Only as many axes, hats and buttons as the state arrays hold are read; extra controls are
  // ignored.
  const Int axes = std::min(SDL_JoystickNumAxes(joystick), kJoystickAxes);
  for (Int i = 0; i < axes; ++i) m_state.axes[i] = joystickAxisValue(SDL_JoystickGetAxis(joystick, i));
  const Int hats = std::min(SDL_JoystickNumHats(joystick), kJoystickHats);
  for (Int i = 0; i < hats; ++i) m_state.hats[i] = hatAngle(SDL_JoystickGetHat(joystick, i));
  const Int buttons = std::min(SDL_JoystickNumButtons(joystick), kJoystickButtons);
  for (Int i = 0; i < buttons; ++i) m_state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
}

cJoystickDevice::~cJoystickDevice() {
  if (m_joystick) SDL_JoystickClose(m_joystick);
}

void cJoystickDevice::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_JOYAXISMOTION:
      // Events from other joysticks, or for indices past the state's arrays, are ignored.
      if (event.jaxis.which != m_instance_id || event.jaxis.axis >= kJoystickAxes) return;
      m_state.axes[event.jaxis.axis] = joystickAxisValue(event.jaxis.value);
      return;
    case SDL_JOYHATMOTION:
      if (event.jhat.which != m_instance_id || event.jhat.hat >= kJoystickHats) return;
      m_state.hats[event.jhat.hat] = hatAngle(event.jhat.value);
      return;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      if (event.jbutton.which != m_instance_id || event.jbutton.button >= kJoystickButtons) return;
      // A pressed button reads 0x80 and a released one 0, both in the snapshot and in the queued
      // event.
      const UInt data = event.type == SDL_JOYBUTTONDOWN ? 0x80 : 0;
      m_state.buttons[event.jbutton.button] = static_cast<unsigned char>(data);
      // pushEvent drops the event while the device is unacquired, but the snapshot is still
      // updated.
      pushEvent(kJoystickButtonOffset + event.jbutton.button, data);
      return;
    }
    case SDL_JOYDEVICEREMOVED:
      // Only the removal of this instance marks it gone; removing other joysticks changes nothing.
      if (event.jdevice.which == m_instance_id) markGone();
      return;
    default:
      return;
  }
}

eReadResult cJoystickDevice::getState(JoystickState& state) {
  const eReadResult result = stateReadResult();
  // On any failure the caller's state is left untouched.
  if (result == eReadResult::Ok) state = m_state;
  return result;
}

}  // namespace Platform
