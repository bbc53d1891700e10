/*
 * Serves local time of day from the realtime clock and wait timing from the monotonic one, both
 * through one shared DosClock.
 */
#include "rtl/dos_clock.h"

#include <time.h>

namespace rtl {

namespace {

constexpr long kIdleNanoseconds = 5'000'000;

class HostClock final : public DosClock {
 public:
  TimeOfDay TimeOfDayNow() override { return GetTimeOfDay(); }
  int64_t MonotonicMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }
  void Idle() override { IdleCall(); }
};

}  // namespace

TimeOfDay GetTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Hundredths round down and stay within 0 to 99: 987654321 ns gives 98.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void IdleCall() {
  timespec pause{0, kIdleNanoseconds};
  // A signal can end this sleep early, so a wait must recheck its clock.
  nanosleep(&pause, nullptr);
}

DosClock& SystemClock() {
  static HostClock clock;
  return clock;
}

}  // namespace rtl
