/*
 * Turns SDL mouse events into accumulated movement and wheel deltas plus queued button events. It
 * switches SDL's relative mouse mode on only while the device is both exclusive and acquired. The
 * cursor position is tracked whether or not the device is acquired. Movement and wheel deltas add
 * up only while acquired, and getState hands them over and resets them.
 */
#include "platform/input/mouse_device.h"

#include <SDL.h>

namespace Platform {

Int mouseButtonFromSdl(Int sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    // Buttons past X2 up to 8 shift down by one, so 6 becomes 5. Any other value gives -1, and the
    // event is dropped.
    default: return sdl_button > SDL_BUTTON_X2 && sdl_button <= 8 ? sdl_button - 1 : -1;
  }
}

// Relative mode is switched off when the device is destroyed.
cMouseDevice::~cMouseDevice() { applyRelativeMode(false); }

void cMouseDevice::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      m_cursor_x = event.motion.x;
      m_cursor_y = event.motion.y;
      if (isAcquired()) {
        m_moved.x += event.motion.xrel;
        m_moved.y += event.motion.yrel;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      m_cursor_x = event.button.x;
      m_cursor_y = event.button.y;
      const Int button = mouseButtonFromSdl(event.button.button);
      if (button >= 0) pushEvent(kMouseButtonOffset + static_cast<UInt>(button), event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!isAcquired()) break;
      // Notches are negated when SDL reports the wheel as flipped. Each notch adds kWheelDelta, so
      // 2 notches add 2 * kWheelDelta.
      const Long notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      m_moved.z += notches * kWheelDelta;
      break;
    }
    default:
      break;
  }
}

eReadResult cMouseDevice::getState(MouseState& state) {
  const eReadResult result = stateReadResult();
  if (result != eReadResult::Ok) return result;
  state = m_moved;
  // Reading consumes the deltas: a second read with no motion in between gives zeros.
  m_moved = MouseState();
  return result;
}

void cMouseDevice::setExclusive(Bool exclusive) {
  cInputDevice::setExclusive(exclusive);
  applyRelativeMode(exclusive && isAcquired());
}

void cMouseDevice::onAcquire() { applyRelativeMode(isExclusive()); }

void cMouseDevice::onUnacquire() {
  m_moved = MouseState();
  applyRelativeMode(false);
}

void cMouseDevice::applyRelativeMode(Bool on) {
  if (on == m_relative_mode) return;
  // Without SDL video the mode is left unchanged. m_relative_mode changes only when SDL accepts
  // the switch, so a failed switch is tried again on the next call.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) m_relative_mode = on;
}

}  // namespace Platform
