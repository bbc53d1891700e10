#pragma once
// A clock for tests: every idle call moves both its monotonic time and its time of day on by
// one step; the time of day wraps at midnight and can be set back like a host clock.

#include <cstdint>
#include <functional>

#include "rtl/dos_clock.h"

class FakeClock : public rtl::DosClock {
 public:
  FakeClock(int hour, int minute, int second, int64_t stepMilliseconds)
      : dayMilliseconds_((hour * 3600 + minute * 60 + second) * int64_t{1000}), step_(stepMilliseconds) {}

  rtl::TimeOfDay TimeOfDayNow() override {
    const int64_t seconds = dayMilliseconds_ / 1000;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
            static_cast<int>(dayMilliseconds_ % 1000 / 10)};
  }
  int64_t MonotonicMilliseconds() override {
    ++Readings;
    return monotonic_;
  }
  void Idle() override {
    ++Idles;
    monotonic_ += step_;
    dayMilliseconds_ = (dayMilliseconds_ + step_) % kDay;
    if (OnIdle) OnIdle(*this);
  }
  // Sets the time of day back or forth, as an administrator or a time service would.
  void ShiftTimeOfDay(int64_t milliseconds) { dayMilliseconds_ = ((dayMilliseconds_ + milliseconds) % kDay + kDay) % kDay; }
  int64_t Monotonic() const { return monotonic_; }

  int Idles = 0;
  int Readings = 0;
  std::function<void(FakeClock&)> OnIdle;

 private:
  static constexpr int64_t kDay = 86'400'000;
  int64_t dayMilliseconds_;
  int64_t step_;
  int64_t monotonic_ = 1'000'000;
};
