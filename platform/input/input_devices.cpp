/*
 * Builds the keyboard, mouse and joystick devices from SDL's event and joystick subsystems. A part
 * that cannot start becomes a message in m_errors, and the other parts are still built. Once
 * built, it registers an observer on the message queue and hands on each SDL event: a focus change
 * sets the foreground of every device present, and any other event goes to each device's own
 * handler. The destructor undoes this in reverse.
 */
#include "platform/input/input_devices.h"

#include <SDL.h>

#include "platform/messages.h"

namespace Platform {

cInputDevices::cInputDevices(std::unique_ptr<cKeyboardDevice> keyboard, std::unique_ptr<cMouseDevice> mouse,
                             std::unique_ptr<cJoystickDevice> joystick)
    : m_keyboard(std::move(keyboard)), m_mouse(std::move(mouse)), m_joystick(std::move(joystick)) {}

cInputDevices::~cInputDevices() {
  // The observer's lambda captures this, so it is removed first. The joystick is closed before its
  // subsystem quits, and each subsystem is quit only if this object started it.
  if (m_observer) removeEventObserver(m_observer);
  m_joystick.reset();
  if (m_joystick_subsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (m_events_subsystem) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::unique_ptr<cInputDevices> cInputDevices::create() {
  // Starts with no devices, so a device exists only when its subsystem started.
  auto devices = std::make_unique<cInputDevices>(nullptr, nullptr, nullptr);
  // The keyboard and the mouse are fed by the message queue, which needs
  // SDL's event queue; the joystick subsystem also starts it.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    devices->m_errors.push_back(String("keyboard and mouse: SDL events unavailable: ") + SDL_GetError());
  } else {
    devices->m_events_subsystem = true;
    devices->m_keyboard = std::make_unique<cKeyboardDevice>();
    devices->m_mouse = std::make_unique<cMouseDevice>();
  }
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    devices->m_errors.push_back(String("joystick: ") + SDL_GetError());
  } else {
    devices->m_joystick_subsystem = true;
    // Only the first joystick is opened. Having none attached is not recorded as an error.
    if (SDL_NumJoysticks() > 0) {
      if (SDL_Joystick* joystick = SDL_JoystickOpen(0))
        devices->m_joystick = std::make_unique<cJoystickDevice>(SDL_JoystickInstanceID(joystick), joystick);
      else
        devices->m_errors.push_back(String("joystick: ") + SDL_GetError());
    }
  }
  devices->observeQueue();
  return devices;
}

void cInputDevices::observeQueue() {
  m_observer = addEventObserver([this](const SDL_Event& event) { handleEvent(event); });
}

void cInputDevices::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
    const Bool foreground = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    for (cInputDevice* device : {static_cast<cInputDevice*>(m_keyboard.get()),
                                 static_cast<cInputDevice*>(m_mouse.get()),
                                 static_cast<cInputDevice*>(m_joystick.get())})
      if (device) device->setForeground(foreground);
    // Focus events stop here and are not passed to the devices' handlers.
    return;
  }
  if (m_keyboard) m_keyboard->handleEvent(event);
  if (m_mouse) m_mouse->handleEvent(event);
  if (m_joystick) m_joystick->handleEvent(event);
}

}  // namespace Platform
