/*
 * Turns buffered keyboard, mouse and joystick events into callbacks registered per input code, and
 * also delivers characters and virtual keys pushed in from outside. update drives one frame. It
 * delivers the queued characters and virtual keys first. It then gathers the button events of all
 * three devices into one call list and calls it, adding a requested click. A requested wheel reset
 * follows, then the mouse and joystick axes. Handlers sit in ordered sets of function and
 * instance, the button reads share m_event_buffer, and the mouse also drives a single emulated
 * touch through m_touch_active and m_touch_release_pending.
 */
#include "input/cinput.h"

#include "core/assert.h"
#include "graphics/graphics.h"
#include "key_names.h"
#include "log/log.h"
#include "math/vector2.h"
#include "platform/gfx/types.h"
#include "ui/view.h"

namespace Engine {

using Platform::eReadResult;

namespace {

// These strings are only the expression text that readSucceeded passes to reportDirectXError when
// a read finds the device lost.
constexpr const char* kKeyboardRead =
    "m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_keyboard_buffer, &event_count, 0)";
constexpr const char* kMouseRead =
    "m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_mouse_buffer, &event_count, 0)";
constexpr const char* kJoystickRead = "m_joystick->GetDeviceData(m_joystick_buffer, &event_count)";
constexpr const char* kJoystickStateRead = "m_joystick->GetDeviceData(joystick_state, &joystick_state)";

// Codes outside 0 to kInputCodeCount - 1 are ignored by the per-code add, remove and clear calls,
// so they never index m_handlers.
Bool validCode(Int code) { return code >= 0 && code < kInputCodeCount; }

// Bit 7 of event.data marks a press: 0x80 is a press and 0x00 a release.
Bool pressed(const Platform::InputEvent& event) { return (event.data & 0x80) != 0; }

// A handler without an instance passes; one with an instance must still be a valid cView when it
// is called.
void checkInstance(const cInputHandler& handler) {
  ENGINE_ASSERT(handler.m_instance == 0 || cView::isValid(handler.m_instance));
}

void callAxisHandlers(const std::set<cInputHandler>& set, Int code, Long value) {
  // Iterates over a copy so a handler can add or remove axis handlers while this loop runs.
  for (const cInputHandler& handler : std::set<cInputHandler>(set)) {
    checkInstance(handler);
    handler.as<AxisCallback>()(code, value, handler.m_instance);
  }
}

// True when a read brought data; a lost device is reported and one that is
// not acquired is asked again, both for the next frame.
Bool readSucceeded(eReadResult result, Platform::cInputDevice& device, const char* read_call) {
  switch (result) {
    case eReadResult::InputLost:
      reportDirectXError(Platform::Gfx::Err::InputLost, read_call);
      return false;
    case eReadResult::NotAcquired:
      device.acquire();
      return false;
    case eReadResult::Ok:
    // An overflowed buffer still holds the events that were read, so it counts as success.
    case eReadResult::BufferOverflow:
      return true;
  }
  return false;
}

// A mode change takes effect on the next acquisition, with a fresh buffer.
void reacquire(Platform::cInputDevice& device, Bool exclusive) {
  device.unacquire();
  device.setExclusive(exclusive);
  device.acquire();
}

}  // namespace

cInput::cInput() : cInput(Platform::cInputDevices::create()) {}

// Both queues get kEventBufferSize capacity up front, the same cap that pushChar and
// pushVirtualKey enforce. A missing keyboard or mouse is logged only when getErrors is empty.
cInput::cInput(std::unique_ptr<Platform::cInputDevices> devices) : m_devices(std::move(devices)) {
  m_char_queue.reserve(Platform::kEventBufferSize);
  m_virtual_key_queue.reserve(Platform::kEventBufferSize);
  m_initial_cursor = Platform::currentCursor();
  fillKeyNames(m_key_names);
  for (const String& error : m_devices->getErrors()) logMessage("(EE) Input device left out: %s", error.c_str());
  if (!m_devices->keyboard() && m_devices->getErrors().empty()) logMessage("(EE) Input: no keyboard device.");
  if (!m_devices->mouse() && m_devices->getErrors().empty()) logMessage("(EE) Input: no mouse device.");
}

// Releases the devices, then puts back the cursor that was current at construction.
cInput::~cInput() {
  m_devices.reset();
  Platform::applyCursor(m_initial_cursor);
}

// Handlers with a null function are dropped. A duplicate, by the set's ordering, is stored once,
// so adding the same pair twice still gives a single call.
void cInput::insert(HandlerSet& set, const cInputHandler& handler) {
  if (handler.m_function) set.insert(handler);
}

void cInput::erase(HandlerSet& set, const cInputHandler& handler) {
  if (handler.m_function) set.erase(handler);
}

void cInput::addHandler(Int code, InputCallback function, void* instance) {
  if (validCode(code)) insert(m_handlers[code], cInputHandler::of(function, instance));
}

void cInput::removeHandler(Int code, InputCallback function, void* instance) {
  if (validCode(code)) erase(m_handlers[code], cInputHandler::of(function, instance));
}

void cInput::clearHandlers(Int code) {
  if (validCode(code)) m_handlers[code].clear();
}

void cInput::clearAllHandlers() {
  for (HandlerSet& set : m_handlers) set.clear();
}

void cInput::addCharHandler(CharCallback function, void* instance) {
  insert(m_char_handlers, cInputHandler::of(function, instance));
}

void cInput::clearCharHandlers() { m_char_handlers.clear(); }

void cInput::removeCharHandler(CharCallback function, void* instance) {
  erase(m_char_handlers, cInputHandler::of(function, instance));
}

void cInput::addMouseAxisHandler(AxisCallback function, void* instance) {
  insert(m_mouse_axis_handlers, cInputHandler::of(function, instance));
}

void cInput::removeMouseAxisHandler(AxisCallback function, void* instance) {
  erase(m_mouse_axis_handlers, cInputHandler::of(function, instance));
}

void cInput::addVirtualKeyHandler(VirtualKeyCallback function, void* instance) {
  insert(m_virtual_key_handlers, cInputHandler::of(function, instance));
}

void cInput::removeVirtualKeyHandler(VirtualKeyCallback function, void* instance) {
  erase(m_virtual_key_handlers, cInputHandler::of(function, instance));
}

void cInput::clearVirtualKeyHandlers() { m_virtual_key_handlers.clear(); }

void cInput::addJoystickAxisHandler(AxisCallback function, void* instance) {
  insert(m_joystick_axis_handlers, cInputHandler::of(function, instance));
}

void cInput::removeJoystickAxisHandler(AxisCallback function, void* instance) {
  erase(m_joystick_axis_handlers, cInputHandler::of(function, instance));
}

// Characters beyond kEventBufferSize in one frame are dropped rather than queued.
void cInput::pushChar(UInt16 character) {
  if (m_char_queue.size() < Platform::kEventBufferSize) m_char_queue.push_back(character);
}

void cInput::pushVirtualKey(Int virtual_key) {
  if (m_virtual_key_queue.size() < Platform::kEventBufferSize) m_virtual_key_queue.push_back(virtual_key);
}

// Each event adds its own code's handlers and then those of kAnyInputEvent, so a handler
// registered in both is called twice.
void cInput::collect(Int code, std::vector<cInputHandler>& calls) const {
  calls.insert(calls.end(), m_handlers[code].begin(), m_handlers[code].end());
  calls.insert(calls.end(), m_handlers[kAnyInputEvent].begin(), m_handlers[kAnyInputEvent].end());
}

void cInput::update() {
  // Characters and virtual keys: a handler may change the sets or push more
  // while they are delivered, so both the handlers and the queue are copies;
  // what is pushed meanwhile waits for the next frame.
  std::vector<UInt16> characters;
  // The swap empties the queue before delivery; reserve restores the capacity that the swap moved
  // into the local vector.
  characters.swap(m_char_queue);
  m_char_queue.reserve(Platform::kEventBufferSize);
  if (!m_char_handlers.empty()) {
    const HandlerSet handlers = m_char_handlers;
    for (const UInt16 character : characters)
      for (const cInputHandler& handler : handlers) handler.as<CharCallback>()(character, handler.m_instance);
  }
  std::vector<Int> virtual_keys;
  virtual_keys.swap(m_virtual_key_queue);
  m_virtual_key_queue.reserve(Platform::kEventBufferSize);
  if (!m_virtual_key_handlers.empty()) {
    const HandlerSet handlers = m_virtual_key_handlers;
    for (const Int key : virtual_keys)
      for (const cInputHandler& handler : handlers) handler.as<VirtualKeyCallback>()(key, handler.m_instance);
  }

  // Button handlers are collected from every device first and called afterwards, so changes a
  // handler makes to the sets do not alter this frame's list.
  std::vector<cInputHandler> calls;
  readKeyboard(calls);
  readMouseButtons(calls);
  readJoystickButtons(calls);
  // A requested click calls every kMousePressed handler and then every kMouseReleased handler
  // once, after the real button events.
  if (m_click_requested) {
    m_click_requested = false;
    calls.insert(calls.end(), m_handlers[kMousePressed].begin(), m_handlers[kMousePressed].end());
    calls.insert(calls.end(), m_handlers[kMouseReleased].begin(), m_handlers[kMouseReleased].end());
  }
  for (const cInputHandler& handler : calls) {
    checkInstance(handler);
    handler.as<InputCallback>()(handler.m_instance);
  }

  // Mouse-axis handlers first receive a wheel value of 0, before this frame's measured movement.
  if (m_wheel_reset_requested) {
    m_wheel_reset_requested = false;
    callAxisHandlers(m_mouse_axis_handlers, kMouseWheel, 0);
  }
  readMouseAxes();
  readJoystickAxes();
  // Lets the next isKeyDown take a fresh keyboard snapshot.
  m_keyboard_state_read = false;
}

// Each event maps to its offset plus kKeyPressed or kKeyReleased, so a press at offset 30 calls
// the handlers of kKeyPressed + 30. Offsets above 255 are skipped.
void cInput::readKeyboard(std::vector<cInputHandler>& calls) {
  Platform::cKeyboardDevice* keyboard = m_devices->keyboard();
  if (!keyboard) return;
  // count goes in as the buffer capacity and is then used as the number of events read.
  UInt count = Platform::kEventBufferSize;
  if (!readSucceeded(keyboard->getDeviceData(m_event_buffer.data(), count), *keyboard, kKeyboardRead)) return;
  for (UInt i = 0; i < count; ++i) {
    const Platform::InputEvent& event = m_event_buffer[i];
    if (event.offset > 255) continue;
    collect(static_cast<Int>(event.offset) + (pressed(event) ? kKeyPressed : kKeyReleased), calls);
  }
}

// Swapped only when the callback returns a two-character value whose first character is not '0':
// "10" swaps, while "00" or "1" does not.
Bool cInput::mouseButtonsSwapped() {
  if (!m_mouse_settings) return false;
  const std::optional<String> value = m_mouse_settings();
  return value && value->size() == 2 && (*value)[0] != '0';
}

void cInput::readMouseButtons(std::vector<cInputHandler>& calls) {
  Platform::cMouseDevice* mouse = m_devices->mouse();
  if (!mouse) return;
  UInt count = Platform::kEventBufferSize;
  if (!readSucceeded(mouse->getDeviceData(m_event_buffer.data(), count), *mouse, kMouseRead)) return;
  // The settings callback is consulted only when events arrived.
  const Bool swapped = count > 0 && mouseButtonsSwapped();
  // A release held back by the previous read is handled by resetTouches before this read's events.
  if (m_touch_release_pending) resetTouches();
  Bool pressed_in_read = false;
  for (UInt i = 0; i < count; ++i) {
    const Platform::InputEvent& event = m_event_buffer[i];
    const UInt button = event.offset - Platform::kMouseButtonOffset;
    // The subtraction is unsigned, so offsets below kMouseButtonOffset are caught by the first
    // test; buttons 0 to 7 pass.
    if (event.offset < Platform::kMouseButtonOffset || button > 7) continue;
    Int code = static_cast<Int>(button) + (pressed(event) ? kMousePressed : kMouseReleased);
    if (swapped && button < 2) code ^= 1;
    // A primary press starts the touch. Any other event after a press in the same read defers the
    // end to the next read, so a press and release in one read leave m_touch_active set. Otherwise
    // the touch ends at once.
    if (code == kMousePressed) {
      m_touch_active = true;
      m_touch_release_pending = false;
      pressed_in_read = true;
    } else if (pressed_in_read && m_touch_active) {
      m_touch_release_pending = true;
    } else {
      m_touch_active = false;
    }
    collect(code, calls);
  }
}

void cInput::readJoystickButtons(std::vector<cInputHandler>& calls) {
  Platform::cJoystickDevice* joystick = m_devices->joystick();
  if (!joystick) return;
  UInt count = Platform::kEventBufferSize;
  if (!readSucceeded(joystick->getDeviceData(m_event_buffer.data(), count), *joystick, kJoystickRead)) return;
  for (UInt i = 0; i < count; ++i) {
    const Platform::InputEvent& event = m_event_buffer[i];
    const UInt button = event.offset - Platform::kJoystickButtonOffset;
    // Offsets below the joystick base and buttons at or past kJoystickButtons are skipped.
    if (event.offset < Platform::kJoystickButtonOffset || button >= Platform::kJoystickButtons) continue;
    collect(static_cast<Int>(button) + (pressed(event) ? kJoystickPressed : kJoystickReleased), calls);
  }
}

void cInput::readMouseAxes() {
  Platform::cMouseDevice* mouse = m_devices->mouse();
  if (!mouse) return;
  Platform::MouseState state;
  if (!readSucceeded(mouse->getState(state), *mouse, kMouseRead)) return;
  // Only non-zero movement is reported, in the order x, y, wheel.
  if (state.x != 0) callAxisHandlers(m_mouse_axis_handlers, kMouseX, state.x);
  if (state.y != 0) callAxisHandlers(m_mouse_axis_handlers, kMouseY, state.y);
  if (state.z != 0) callAxisHandlers(m_mouse_axis_handlers, kMouseWheel, state.z);
}

void cInput::readJoystickAxes() {
  Platform::cJoystickDevice* joystick = m_devices->joystick();
  if (!joystick) return;
  Platform::JoystickState state;
  if (!readSucceeded(joystick->getState(state), *joystick, kJoystickStateRead)) return;
  // Every axis is reported each frame, even at rest; hats are reported only when not centred.
  for (Int axis = 0; axis < Platform::kJoystickAxes; ++axis)
    callAxisHandlers(m_joystick_axis_handlers, kJoystickX + axis, state.axes[axis]);
  for (Int hat = 0; hat < Platform::kJoystickHats; ++hat)
    if (state.hats[hat] != Platform::kHatCentred)
      callAxisHandlers(m_joystick_axis_handlers, kJoystickHat0 + hat, static_cast<Long>(state.hats[hat]));
}

// Reads the whole keyboard state on the first call after an update and serves later calls from
// that snapshot. Without a keyboard the snapshot stays all zeros, so every key reads as up. Codes
// outside the array also read as up.
Bool cInput::isKeyDown(Int scan_code) {
  if (!m_keyboard_state_read) {
    m_keyboard_state.fill(0);
    if (Platform::cKeyboardDevice* keyboard = m_devices->keyboard()) keyboard->getState(m_keyboard_state);
    m_keyboard_state_read = true;
  }
  if (scan_code < 0 || scan_code >= static_cast<Int>(m_keyboard_state.size())) return false;
  return (m_keyboard_state[static_cast<std::size_t>(scan_code)] & 0x80) != 0;
}

void cInput::setMouseExclusive(Bool exclusive) {
  // The device is reacquired only on a real change; the flag is stored even when there is no
  // mouse.
  if (exclusive == m_mouse_exclusive) return;
  m_mouse_exclusive = exclusive;
  Platform::cMouseDevice* mouse = m_devices->mouse();
  if (mouse) reacquire(*mouse, exclusive);
}

void cInput::setJoystickExclusive(Bool exclusive) {
  Platform::cJoystickDevice* joystick = m_devices->joystick();
  // Unlike the mouse, a missing joystick leaves m_joystick_exclusive unchanged.
  if (!joystick || exclusive == m_joystick_exclusive) return;
  m_joystick_exclusive = exclusive;
  reacquire(*joystick, exclusive);
}

void cInput::resetMouseDevice() {
  // Returns the mouse to non-exclusive mode without touching m_mouse_exclusive.
  if (Platform::cMouseDevice* mouse = m_devices->mouse()) reacquire(*mouse, false);
}

void cInput::resetJoystickDevice() {
  if (Platform::cJoystickDevice* joystick = m_devices->joystick()) reacquire(*joystick, false);
}

Bool cInput::acquireDevices() {
  Bool ok = true;
  // acquire runs before the && test, so every device is tried even after a failure; the result is
  // false if any acquire failed.
  if (Platform::cKeyboardDevice* keyboard = m_devices->keyboard()) ok = keyboard->acquire() && ok;
  if (Platform::cMouseDevice* mouse = m_devices->mouse()) ok = mouse->acquire() && ok;
  if (Platform::cJoystickDevice* joystick = m_devices->joystick()) ok = joystick->acquire() && ok;
  return ok;
}

Bool cInput::unacquireDevices() {
  if (Platform::cKeyboardDevice* keyboard = m_devices->keyboard()) keyboard->unacquire();
  if (Platform::cMouseDevice* mouse = m_devices->mouse()) mouse->unacquire();
  if (Platform::cJoystickDevice* joystick = m_devices->joystick()) joystick->unacquire();
  return true;
}

Platform::CursorHandle cInput::setCursor(Platform::CursorHandle cursor) {
  // An unchanged cursor returns the argument itself; otherwise the value from applyCursor is
  // passed on.
  if (cursor == m_cursor) return cursor;
  m_cursor = cursor;
  return Platform::applyCursor(cursor);
}

void cInput::restoreCursor() {
  m_cursor = m_initial_cursor;
  Platform::applyCursor(m_cursor);
}

Bool cInput::getTouchPosition(Int index, Vector2* position) {
  // Only touch index 0 exists, and only while m_touch_active is set. A null position just checks
  // for the touch.
  if (index != 0 || !m_touch_active) return false;
  if (!position) return true;
  const Platform::cMouseDevice* mouse = m_devices->mouse();
  iGraphics* graphics = iGraphics::instance();
  // The cursor coordinates are divided by the graphics scale (1 without a graphics instance) and
  // truncated, so x 301 at scale 2 gives 150.
  const Float s = 1.0f / (graphics ? graphics->getScale() : 1.0f);
  position->x = static_cast<Float>(static_cast<Int>(static_cast<Float>(mouse->getCursorX()) * s));
  position->y = static_cast<Float>(static_cast<Int>(static_cast<Float>(mouse->getCursorY()) * s));
  return true;
}

}  // namespace Engine
