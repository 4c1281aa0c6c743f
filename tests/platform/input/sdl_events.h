/*
 * Builds zero-filled SDL_Event values that carry only the type and the fields the devices read, so
 * a test can hand them to handleEvent or push them onto SDL's queue.
 */
#pragma once
// Synthetic SDL events, as the message queue hands them to the devices.
#include <SDL.h>

namespace SdlEvents {

inline SDL_Event key(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  // The key code comes from SDL's current keymap for this scancode.
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  return e;
}

inline SDL_Event button(Uint8 sdl_button, bool down, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = sdl_button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // x and y are the cursor position the mouse device keeps.
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event motion(int x, int y, int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  // The absolute position and the relative movement are set separately, so a test can move the
  // cursor and report a different delta.
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

inline SDL_Event wheel(int notches, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Both the integer and the precise amounts carry the notches; flipping only sets the direction
  // flag and leaves the sign of the notches as given.
  e.wheel.y = notches;
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

inline SDL_Event focus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

inline SDL_Event joyButton(SDL_JoystickID which, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  // which is the joystick instance id that each device compares with its own.
  e.jbutton.which = which;
  e.jbutton.button = button;
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event joyAxis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = which;
  e.jaxis.axis = axis;
  e.jaxis.value = value;
  return e;
}

inline SDL_Event joyHat(SDL_JoystickID which, Uint8 hat, Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.which = which;
  e.jhat.hat = hat;
  e.jhat.value = value;
  return e;
}

inline SDL_Event joyRemoved(SDL_JoystickID which) {
  SDL_Event e{};
  e.type = SDL_JOYDEVICEREMOVED;
  e.jdevice.which = which;
  return e;
}

}  // namespace SdlEvents
