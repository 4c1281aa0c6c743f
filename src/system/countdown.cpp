/*
 * Counts the remaining time down only while it is positive, so expiry then holds.
 */
#include "system/countdown.h"

Bool cCountDown::tick(Float dt) {
  if (m_remaining > 0.0f) m_remaining -= dt;
  return m_remaining <= 0.0f;
}
