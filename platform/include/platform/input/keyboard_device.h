#pragma once
// The keyboard as a buffered device: key presses and releases by scan code
// (key repeats are not events), and the state of all 256 keys.
#include <array>

#include "platform/input/input_device.h"

namespace Platform {

using KeyboardState = std::array<unsigned char, 256>;

class cKeyboardDevice : public cInputDevice {
 public:
  cKeyboardDevice() = default;

  void handleEvent(const SDL_Event& event) override;

  // Byte per scan code, bit 7 set while the key is held. NotAcquired (state
  // untouched) while the device is not acquired.
  eReadResult getState(KeyboardState& state);

 protected:
  void onUnacquire() override;

 private:
  KeyboardState m_state{};
};

}  // namespace Platform
