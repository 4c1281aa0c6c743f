/*
 * Drives a real input service with synthetic SDL mouse events and typed characters. The last
 * pointer position is tracked so that each motion event carries its relative offset. Every action
 * ends with update, so the service reads the events at once.
 */
#include "test_pointer.h"

#include <cmath>

#include "input/cinput.h"
#include "sdl_events.h"

namespace SystemTest {

cTestPointer::cTestPointer() {
  m_input = std::make_unique<Engine::cInput>(std::make_unique<Platform::cInputDevices>(
      std::make_unique<Platform::cKeyboardDevice>(), std::make_unique<Platform::cMouseDevice>(), nullptr));
  m_input->acquireDevices();
}

cTestPointer::~cTestPointer() = default;

void cTestPointer::press(Float x, Float y) {
  move(x, y);
  m_input->devices().handleEvent(SdlEvents::button(SDL_BUTTON_LEFT, true, m_x, m_y));
  m_input->update();
}

void cTestPointer::move(Float x, Float y) {
  // Coordinates round to the nearest pixel, and the delta comes from the previous rounded
  // position. Moving from (0, 0) to (10.6, 3.2) sends (11, 3) with delta (11, 3).
  const int nx = static_cast<int>(std::lround(x)), ny = static_cast<int>(std::lround(y));
  m_input->devices().handleEvent(SdlEvents::motion(nx, ny, nx - m_x, ny - m_y));
  m_x = nx;
  m_y = ny;
  m_input->update();
}

void cTestPointer::release() {
  m_input->devices().handleEvent(SdlEvents::button(SDL_BUTTON_LEFT, false, m_x, m_y));
  m_input->update();
}

void cTestPointer::tap(Float x, Float y) {
  move(x, y);
  // Both button events are queued before a single update. press followed by release updates
  // between them instead.
  m_input->devices().handleEvent(SdlEvents::button(SDL_BUTTON_LEFT, true, m_x, m_y));
  m_input->devices().handleEvent(SdlEvents::button(SDL_BUTTON_LEFT, false, m_x, m_y));
  m_input->update();
}

void cTestPointer::type(UInt16 character) {
  m_input->pushChar(character);
  m_input->update();
}

}  // namespace SystemTest
