/*
 * The program's time, sleep and yield come from a replaceable iClock, by default the monotonic
 * system clock; setClock(nullptr) restores that default.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

namespace Platform {

namespace {

class cSystemClock : public iClock {
 public:
  UInt getTimeMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<UInt>(ms);
  }
  void sleepMs(UInt ms) override {
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the time still left into wait, so a sleep cut short by a signal resumes for
    // only the remainder.
    while (nanosleep(&wait, &wait) != 0) {
    }
  }
  void yieldThread() override { sched_yield(); }
};

cSystemClock g_system_clock;
iClock* g_clock = &g_system_clock;

}  // namespace

iClock& clock() { return *g_clock; }
void setClock(iClock* replacement) { g_clock = replacement ? replacement : &g_system_clock; }

}  // namespace Platform
