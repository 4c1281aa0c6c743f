#pragma once
#include <vector>

#include "platform/clock.h"

// A clock that moves only when told to; sleeps advance it and are recorded.
class FakeClock : public Platform::iClock {
 public:
  FakeClock() { Platform::setClock(this); }
  ~FakeClock() override { Platform::setClock(nullptr); }
  UInt getTimeMs() override { return m_now; }
  void sleepMs(UInt ms) override {
    m_sleeps.push_back(ms);
    if (m_sleep_advances) m_now += ms;
  }
  void yieldThread() override { ++m_yields; }

  UInt m_now = 1000;
  std::vector<UInt> m_sleeps;
  int m_yields = 0;
  bool m_sleep_advances = true;
};
