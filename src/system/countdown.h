#pragma once
// A reusable timer that objects embed: restart it, then tick it with the
// frame time until it reports expiry. One never restarted is expired.
#include "core/types.h"

class cCountDown {
 public:
  explicit cCountDown(Float period = 0.0f) { setPeriod(period); }

  // A period below 0 (or no number) counts as 0: it expires at the next tick.
  void setPeriod(Float period) { m_period = period > 0.0f ? period : 0.0f; }
  Float getPeriod() const { return m_period; }
  void restart() { m_remaining = m_period; }
  // True once the period has run out.
  Bool tick(Float dt) {
    if (m_remaining > 0.0f) m_remaining -= dt;
    return m_remaining <= 0.0f;
  }
  Float getRemaining() const { return m_remaining; }

 private:
  Float m_period = 0.0f;
  Float m_remaining = 0.0f;
};
