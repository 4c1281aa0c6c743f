/*
 * Keeps one input device's acquired, foreground and gone state and its queue of buffered events,
 * and turns them into read results. acquire succeeds only while the device is in the foreground
 * and not gone. Losing focus or being marked gone unacquires it, which empties the queue and
 * clears any overflow. Every read first goes through takeFailure, so a pending loss is reported
 * once before anything else.
 */
#include "platform/input/input_device.h"

namespace Platform {

Bool cInputDevice::acquire() {
  // A gone device can never be acquired again. onAcquire runs only on the change from unacquired,
  // so repeated calls do not repeat it.
  if (m_gone || !m_foreground) return false;
  if (!m_acquired) {
    m_acquired = true;
    onAcquire();
  }
  return true;
}

void cInputDevice::unacquire() {
  if (!m_acquired) return;
  m_acquired = false;
  m_events.clear();
  m_overflow = false;
  onUnacquire();
}

void cInputDevice::setForeground(Bool foreground) {
  m_foreground = foreground;
  if (!foreground) unacquire();
}

void cInputDevice::markGone() {
  m_gone = true;
  m_lost_pending = true;
  unacquire();
}

eReadResult cInputDevice::takeFailure() {
  // A loss from markGone wins once. A stored InputLost or NotAcquired result also unacquires the
  // device, and any other result reads as NotAcquired while the device is unacquired.
  if (m_lost_pending) {
    m_lost_pending = false;
    return eReadResult::InputLost;
  }
  const eReadResult injected = m_injected;
  m_injected = eReadResult::Ok;
  if (injected == eReadResult::InputLost || injected == eReadResult::NotAcquired) {
    unacquire();
    return injected;
  }
  return m_acquired ? injected : eReadResult::NotAcquired;
}

eReadResult cInputDevice::stateReadResult() {
  const eReadResult result = takeFailure();
  // A whole-state read has no queue to lose, so an overflow counts as success.
  return result == eReadResult::BufferOverflow ? eReadResult::Ok : result;
}

eReadResult cInputDevice::getDeviceData(InputEvent* out, UInt& count) {
  const eReadResult failure = takeFailure();
  if (failure == eReadResult::InputLost || failure == eReadResult::NotAcquired) {
    count = 0;
    return failure;
  }
  UInt moved = 0;
  // With 5 events queued and count 3, the 3 oldest are moved, 2 stay queued, and count stays 3.
  while (moved < count && !m_events.empty()) {
    out[moved++] = m_events.front();
    m_events.pop_front();
  }
  count = moved;
  const Bool overflow = m_overflow || failure == eReadResult::BufferOverflow;
  m_overflow = false;
  return overflow ? eReadResult::BufferOverflow : eReadResult::Ok;
}

void cInputDevice::pushEvent(UInt offset, UInt data) {
  if (!m_acquired) return;
  // Once kEventBufferSize events are queued, newer ones are dropped and the next getDeviceData
  // reports BufferOverflow.
  if (m_events.size() >= kEventBufferSize) {
    m_overflow = true;
    return;
  }
  m_events.push_back(InputEvent{offset, data});
}

}  // namespace Platform
