#pragma once
// The keyboard, the mouse and the first joystick, fed with every SDL event
// the message queue takes. A device that cannot be made is missing (null)
// and the reason is kept for the caller to log.
#include <memory>
#include <vector>

#include "core/types.h"
#include "platform/input/joystick_device.h"
#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"

namespace Platform {

class cInputDevices {
 public:
  // Takes the given devices (any may be null) without watching the queue.
  cInputDevices(std::unique_ptr<cKeyboardDevice> keyboard, std::unique_ptr<cMouseDevice> mouse,
                std::unique_ptr<cJoystickDevice> joystick);
  ~cInputDevices();
  cInputDevices(const cInputDevices&) = delete;
  cInputDevices& operator=(const cInputDevices&) = delete;

  // The keyboard, the mouse and the first joystick attached now, watching
  // the message queue's SDL events.
  static std::unique_ptr<cInputDevices> create();

  // Hands the event to the devices; window focus changes reach all of them.
  void handleEvent(const SDL_Event& event);

  cKeyboardDevice* keyboard() const { return m_keyboard.get(); }
  cMouseDevice* mouse() const { return m_mouse.get(); }
  cJoystickDevice* joystick() const { return m_joystick.get(); }

  // Why a device is missing, one text each (no joystick attached is not an
  // error and gives none).
  const std::vector<String>& getErrors() const { return m_errors; }

 private:
  void observeQueue();

  std::unique_ptr<cKeyboardDevice> m_keyboard;
  std::unique_ptr<cMouseDevice> m_mouse;
  std::unique_ptr<cJoystickDevice> m_joystick;
  std::vector<String> m_errors;
  Int m_observer = 0;
  Bool m_events_subsystem = false;
  Bool m_joystick_subsystem = false;
};

}  // namespace Platform
