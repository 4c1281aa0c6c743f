#pragma once
// The mouse as a buffered device: button presses and releases, the movement
// and wheel turns since the last state read, and the cursor's position in
// the window.
#include "platform/input/input_device.h"

namespace Platform {

// Button b's event offset is kMouseButtonOffset + b (b = 0..7: left, right,
// middle, then the extra buttons).
constexpr UInt kMouseButtonOffset = 12;
// Wheel units per notch.
constexpr Long kWheelDelta = 120;

struct MouseState {
  Long x = 0;  // relative movement since the last read
  Long y = 0;
  Long z = 0;  // wheel, kWheelDelta per notch away from the user
};

class cMouseDevice : public cInputDevice {
 public:
  cMouseDevice() = default;
  ~cMouseDevice() override;

  void handleEvent(const SDL_Event& event) override;
  // Exclusive: the cursor is hidden and held in the window while acquired.
  void setExclusive(Bool exclusive) override;

  // Takes the movement gathered since the last read.
  eReadResult getState(MouseState& state);

  // The cursor's last known position in window client pixels (also while
  // the device is not acquired); may lie outside the window while a button
  // holds the mouse captured.
  Int getCursorX() const { return m_cursor_x; }
  Int getCursorY() const { return m_cursor_y; }

 protected:
  void onAcquire() override;
  void onUnacquire() override;

 private:
  void applyRelativeMode(Bool on);

  MouseState m_moved;
  Int m_cursor_x = 0;
  Int m_cursor_y = 0;
  Bool m_relative_mode = false;
};

// The engine's button number of an SDL button (1-based); -1 when it has none.
Int mouseButtonFromSdl(Int sdl_button);

}  // namespace Platform
