#pragma once
// A buffered input device: the state changes the engine reads once a frame,
// in the order they happened, at most kEventBufferSize of them; a device only
// records while it is acquired, and acquiring needs the window in front.
#include <deque>

#include "core/types.h"

union SDL_Event;

namespace Platform {

constexpr UInt kEventBufferSize = 1024;

// One buffered change: which key, button or axis (`offset`, in the layout of
// the device's state) and its new value (bit 7 set = pressed).
struct InputEvent {
  UInt offset = 0;
  UInt data = 0;
};

enum class eReadResult {
  Ok,
  BufferOverflow,  // the events are delivered, but later ones were dropped
  InputLost,       // the device went away; nothing delivered
  NotAcquired,     // nothing delivered; acquire the device first
};

class cInputDevice {
 public:
  virtual ~cInputDevice() = default;
  cInputDevice(const cInputDevice&) = delete;
  cInputDevice& operator=(const cInputDevice&) = delete;

  // False while the window is in the background or the device is gone.
  Bool acquire();
  // Releases the device and drops what it buffered.
  void unacquire();
  Bool isAcquired() const { return m_acquired; }

  Bool isExclusive() const { return m_exclusive; }
  virtual void setExclusive(Bool exclusive) { m_exclusive = exclusive; }

  // Moves up to `count` buffered events to `out` (oldest first) and sets
  // `count` to the number moved.
  eReadResult getDeviceData(InputEvent* out, UInt& count);

  // Window focus: losing it releases the device, as a foreground device is.
  void setForeground(Bool foreground);

  // Sees every SDL event.
  virtual void handleEvent(const SDL_Event& event) = 0;

  // Makes the next read report `result` (tests of the engine's recovery).
  void failNextRead(eReadResult result) { m_injected = result; }

 protected:
  cInputDevice() = default;
  void pushEvent(UInt offset, UInt data);
  // The result a state read gives now (consumes an injected failure).
  eReadResult stateReadResult();
  // The device is unplugged: the next read reports InputLost, then it can no
  // longer be acquired.
  void markGone();
  virtual void onAcquire() {}
  virtual void onUnacquire() {}

 private:
  eReadResult takeFailure();

  std::deque<InputEvent> m_events;
  Bool m_overflow = false;
  Bool m_acquired = false;
  Bool m_exclusive = false;
  Bool m_foreground = true;
  Bool m_gone = false;
  Bool m_lost_pending = false;
  eReadResult m_injected = eReadResult::Ok;
};

}  // namespace Platform
