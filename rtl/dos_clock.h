#pragma once
// Time of day, the idle call, and a monotonic clock, behind one interface so that tests can
// replace the clock a program waits on.

#include <cstdint>

namespace rtl {

struct TimeOfDay {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Hundredth = 0;
};

// The host's local time of day.
TimeOfDay GetTimeOfDay();

// Gives the processor away for a few milliseconds, so that a wait polls without burning it.
void IdleCall();

class DosClock {
 public:
  virtual ~DosClock() = default;
  virtual TimeOfDay TimeOfDayNow() = 0;
  // Milliseconds since an arbitrary start; never goes back, whatever the time of day does.
  virtual int64_t MonotonicMilliseconds() = 0;
  virtual void Idle() = 0;
};

// The host's clocks.
DosClock& SystemClock();

}  // namespace rtl
