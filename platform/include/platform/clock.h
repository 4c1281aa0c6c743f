#pragma once
// The millisecond clock, sleep and yield behind an interface that tests can
// replace with a fake.
#include "core/types.h"

namespace Platform {

class iClock {
 public:
  virtual ~iClock() = default;
  // A wrapping 32-bit millisecond counter.
  virtual UInt getTimeMs() = 0;
  virtual void sleepMs(UInt ms) = 0;
  virtual void yieldThread() = 0;
};

iClock& clock();
// Installs a replacement clock; nullptr restores the system clock.
void setClock(iClock* replacement);

}  // namespace Platform
