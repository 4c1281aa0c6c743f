#pragma once
// The input service on this platform's buffered devices.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "input/input.h"
#include "platform/input/input_devices.h"

class Vector2;

namespace Engine {

// The raw "SwapMouseButtons" setting (its bytes with the terminating zero),
// or nothing when it cannot be read.
using MouseSettingsSource = std::function<std::optional<String>()>;

class cInput : public iInput {
 public:
  // Makes the keyboard, the mouse and the first joystick; a device that
  // cannot be made is left out with a log line. The devices follow the
  // window's focus through the message queue's events.
  cInput();
  // Uses the given devices (tests); a missing keyboard or mouse is logged.
  explicit cInput(std::unique_ptr<Platform::cInputDevices> devices);
  ~cInput() override;

  void addHandler(Int code, InputCallback function, void* instance) override;
  void removeHandler(Int code, InputCallback function, void* instance) override;
  void clearHandlers(Int code) override;
  void clearAllHandlers() override;
  void addCharHandler(CharCallback function, void* instance) override;
  void clearCharHandlers() override;
  void removeCharHandler(CharCallback function, void* instance) override;
  void addMouseAxisHandler(AxisCallback function, void* instance) override;
  void removeMouseAxisHandler(AxisCallback function, void* instance) override;
  void addVirtualKeyHandler(VirtualKeyCallback function, void* instance) override;
  void removeVirtualKeyHandler(VirtualKeyCallback function, void* instance) override;
  void clearVirtualKeyHandlers() override;
  void addJoystickAxisHandler(AxisCallback function, void* instance) override;
  void removeJoystickAxisHandler(AxisCallback function, void* instance) override;
  void pushChar(UInt16 character) override;
  void pushVirtualKey(Int virtual_key) override;
  void emulateLeftClick() override { m_click_requested = true; }
  void resetMouseWheel() override { m_wheel_reset_requested = true; }
  void update() override;
  Bool isKeyDown(Int scan_code) override;
  String& getKeyName(Int scan_code) override { return m_key_names[scan_code]; }
  Bool isMouseExclusive() override { return m_mouse_exclusive; }
  void setMouseExclusive(Bool exclusive) override;
  Bool hasJoystick() override { return m_devices->joystick() != nullptr; }
  Platform::CursorHandle setCursor(Platform::CursorHandle cursor) override;
  void restoreCursor() override;
  Platform::CursorHandle getCursor() override { return m_cursor; }

  virtual Bool isJoystickExclusive() { return m_joystick_exclusive; }
  virtual void setJoystickExclusive(Bool exclusive);
  // 1 while the left mouse button is held (the emulated touch), else 0.
  virtual Int getTouchCount() { return m_touch_active ? 1 : 0; }
  // Touch 0's position in whole virtual screen units; false for any other
  // index or while no touch is down. A null position only asks.
  virtual Bool getTouchPosition(Int index, Vector2* position);
  // Ends the touch without a release event.
  virtual void resetTouches() {
    m_touch_active = false;
    m_touch_release_pending = false;
  }
  virtual void reservedA(Int, Int, Int) {}
  virtual void reservedB(Int, Int, Int) {}

  // Window activation; true when no device refused.
  Bool acquireDevices();
  Bool unacquireDevices();
  // Back to the shared foreground mode with a fresh buffer.
  void resetMouseDevice();
  void resetJoystickDevice();

  // Where "SwapMouseButtons" comes from; none on this platform.
  void setMouseSettingsSource(MouseSettingsSource source) { m_mouse_settings = std::move(source); }
  Platform::cInputDevices& devices() { return *m_devices; }

 private:
  using HandlerSet = std::set<cInputHandler>;

  void readKeyboard(std::vector<cInputHandler>& calls);
  void readMouseButtons(std::vector<cInputHandler>& calls);
  void readJoystickButtons(std::vector<cInputHandler>& calls);
  void readMouseAxes();
  void readJoystickAxes();
  Bool mouseButtonsSwapped();
  void collect(Int code, std::vector<cInputHandler>& calls) const;
  static void insert(HandlerSet& set, const cInputHandler& handler);
  static void erase(HandlerSet& set, const cInputHandler& handler);

  std::unique_ptr<Platform::cInputDevices> m_devices;
  std::array<Platform::InputEvent, Platform::kEventBufferSize> m_event_buffer{};
  std::vector<UInt16> m_char_queue;
  std::vector<Int> m_virtual_key_queue;
  std::array<HandlerSet, kInputCodeCount> m_handlers;
  HandlerSet m_mouse_axis_handlers;
  HandlerSet m_char_handlers;
  HandlerSet m_virtual_key_handlers;
  HandlerSet m_joystick_axis_handlers;
  Platform::KeyboardState m_keyboard_state{};
  Bool m_keyboard_state_read = false;
  MouseSettingsSource m_mouse_settings;
  std::map<Int, String> m_key_names;
  Bool m_mouse_exclusive = false;
  Bool m_joystick_exclusive = false;
  Bool m_touch_active = false;
  // A touch pressed and released within one frame stays held for that frame
  // and ends at the next read, so that screens polling the touch see the tap.
  Bool m_touch_release_pending = false;
  Platform::CursorHandle m_cursor = nullptr;
  Platform::CursorHandle m_initial_cursor = nullptr;
  Bool m_click_requested = false;
  Bool m_wheel_reset_requested = false;
};

}  // namespace Engine
