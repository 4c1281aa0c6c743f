#include "platform/input/keyboard_device.h"

#include <SDL.h>

#include "platform/input/scancodes.h"

namespace Platform {

void cKeyboardDevice::handleEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  const UInt code = scanCodeFromSdl(event.key.keysym.scancode);
  if (code == 0) return;
  const Bool down = event.type == SDL_KEYDOWN;
  // A held key's repeats are no change of state.
  if (down && event.key.repeat) return;
  if (!isAcquired()) return;
  m_state[code] = down ? 0x80 : 0;
  pushEvent(code, down ? 0x80 : 0);
}

eReadResult cKeyboardDevice::getState(KeyboardState& state) {
  const eReadResult result = stateReadResult();
  if (result == eReadResult::Ok) state = m_state;
  return result;
}

// Keys released while the device is not ours are never seen: forget them.
void cKeyboardDevice::onUnacquire() { m_state.fill(0); }

}  // namespace Platform
