#pragma once
// The engine's input service: keyboard, mouse and joystick changes become
// numbered events whose registered handlers are called once a frame;
// characters and virtual keys pushed by the window procedure reach their own
// handlers, and the axes reach axis handlers.
#include <cstdint>

#include "core/singleton.h"
#include "core/types.h"
#include "platform/input/cursor.h"

namespace Engine {

// The handler set an event reaches.
enum eInputCode : Int {
  kKeyReleased = 0,        // + scan code (0..255)
  kKeyPressed = 256,       // + scan code
  kMouseReleased = 512,    // + button (0 left, 1 right, 2 middle, ..7)
  kMousePressed = 520,     // + button
  kMouseX = 528,           // the axes reach mouse-axis handlers only
  kMouseY = 529,
  kMouseWheel = 530,
  kJoystickReleased = 1024,  // + button (0..31)
  kJoystickPressed = 1056,   // + button
  kJoystickX = 1088,         // then y, z, x/y/z rotation, slider 0 and 1
  kJoystickHat0 = 1096,      // to 1099; joystick-axis handlers only
  kAnyInputEvent = 1100,     // every key, mouse-button and joystick-button event
  kInputCodeCount = 1101,
};

using InputCallback = void (*)(void* instance);
using CharCallback = void (*)(UInt16 character, void* instance);
using VirtualKeyCallback = void (*)(Int virtual_key, void* instance);
// (code 528..530 or 1088..1099, value, instance)
using AxisCallback = void (*)(Int code, Long value, void* instance);

// One registered callback: a free function of its set's form and the
// caller's object handed back to it.
struct cInputHandler {
  using Function = void (*)();
  Function m_function = nullptr;
  void* m_instance = nullptr;

  template <class Callback>
  static cInputHandler of(Callback function, void* instance) {
    return cInputHandler{reinterpret_cast<Function>(function), instance};
  }
  template <class Callback>
  Callback as() const {
    return reinterpret_cast<Callback>(m_function);
  }

  // By function address, then instance address.
  Bool operator<(const cInputHandler& other) const {
    const auto f = reinterpret_cast<std::uintptr_t>(m_function);
    const auto of = reinterpret_cast<std::uintptr_t>(other.m_function);
    if (f != of) return f < of;
    return reinterpret_cast<std::uintptr_t>(m_instance) < reinterpret_cast<std::uintptr_t>(other.m_instance);
  }
};

class iInput : public cSingleton<iInput> {
 public:
  ~iInput() override = default;

  // Codes outside 0..1100 and null callbacks are ignored.
  virtual void addHandler(Int code, InputCallback function, void* instance) = 0;
  virtual void removeHandler(Int code, InputCallback function, void* instance) = 0;
  virtual void clearHandlers(Int code) = 0;
  // Every code's set; the character, virtual-key and axis sets stay.
  virtual void clearAllHandlers() = 0;

  virtual void addCharHandler(CharCallback function, void* instance) = 0;
  virtual void clearCharHandlers() = 0;
  virtual void removeCharHandler(CharCallback function, void* instance) = 0;
  virtual void addMouseAxisHandler(AxisCallback function, void* instance) = 0;
  virtual void removeMouseAxisHandler(AxisCallback function, void* instance) = 0;
  virtual void addVirtualKeyHandler(VirtualKeyCallback function, void* instance) = 0;
  virtual void removeVirtualKeyHandler(VirtualKeyCallback function, void* instance) = 0;
  virtual void clearVirtualKeyHandlers() = 0;
  virtual void addJoystickAxisHandler(AxisCallback function, void* instance) = 0;
  virtual void removeJoystickAxisHandler(AxisCallback function, void* instance) = 0;

  // Queued for the next update, at most 1024 of each per frame; more are
  // dropped.
  virtual void pushChar(UInt16 character) = 0;
  virtual void pushVirtualKey(Int virtual_key) = 0;

  // The next update calls the left button's press and release handlers.
  virtual void emulateLeftClick() = 0;
  // The next update first tells the mouse-axis handlers the wheel is at 0.
  virtual void resetMouseWheel() = 0;

  // Once a frame: delivers everything that happened since the last call.
  virtual void update() = 0;

  virtual Bool isKeyDown(Int scan_code) = 0;
  // A code without a name gets an empty one.
  virtual String& getKeyName(Int scan_code) = 0;

  virtual Bool isMouseExclusive() = 0;
  virtual void setMouseExclusive(Bool exclusive) = 0;
  virtual Bool hasJoystick() = 0;

  // Returns the cursor shown before (or `cursor` itself when it is current).
  virtual Platform::CursorHandle setCursor(Platform::CursorHandle cursor) = 0;
  virtual void restoreCursor() = 0;
  virtual Platform::CursorHandle getCursor() = 0;
};

}  // namespace Engine
