/*
 * Tests PurgoWaitSeconds against a simulated clock, so that even a wait of 2147483647 seconds ends
 * at once. Each idle call made by the wait moves the fake clock on by a fixed step, and a hook on
 * that call can change the time of day midway. The tests then compare monotonic time and time of
 * day separately, since only the latter may jump.
 */
#include "remover/purgo_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/remover/fake_clock.h"

namespace {

struct WaitCase {
  std::string Name;
  int Hour, Minute, Second;
  int64_t Seconds;
  int64_t Step;            // milliseconds per idle call
  int64_t ShiftAtFirstIdle;  // a change of the time of day during the wait
  // The wait ends on a whole step, so this is Seconds * 1000 rounded up to a multiple of Step: 1
  // second in steps of 700 takes 1400.
  int64_t Elapsed;         // monotonic milliseconds the wait takes
  int EndHour, EndMinute, EndSecond;
};

TEST(PurgoWaitSecondsTest, WaitsOnTheMonotonicClock) {
  const std::vector<WaitCase> cases = {
      {"across midnight", 23, 59, 57, 5, 250, 0, 5000, 0, 0, 2},
      {"up to midnight", 23, 59, 55, 5, 250, 0, 5000, 0, 0, 0},
      {"ordinary day", 10, 0, 0, 3, 100, 0, 3000, 10, 0, 3},
      {"clock set back an hour", 12, 0, 0, 5, 250, -3'600'000, 5000, 11, 0, 5},
      {"clock set on past midnight", 23, 0, 0, 5, 250, 3'600'000, 5000, 0, 0, 5},
      {"a whole day", 8, 0, 0, 86400, 60'000, 0, 86'400'000, 8, 0, 0},
      {"more than a day", 8, 0, 0, 100000, 1'000'000, 0, 100'000'000, 11, 46, 40},
      {"the largest wait", 0, 0, 0, 2147483647, 1'000'000'000, 0, 2'148'000'000'000, 2, 40, 0},
      {"a step that overshoots", 23, 59, 59, 1, 700, 0, 1400, 0, 0, 0},
  };
  for (const WaitCase& c : cases) {
    FakeClock clock(c.Hour, c.Minute, c.Second, c.Step);
    bool shifted = false;
    clock.OnIdle = [&](FakeClock& fake) {
      // The shift happens once; repeated at every idle call it would add up and spoil the expected
      // end time.
      if (!shifted && c.ShiftAtFirstIdle != 0) fake.ShiftTimeOfDay(c.ShiftAtFirstIdle);
      shifted = true;
    };
    const int64_t start = clock.Monotonic();
    PurgoWaitSeconds(c.Seconds, clock);
    EXPECT_EQ(clock.Monotonic() - start, c.Elapsed) << c.Name;
    const rtl::TimeOfDay end = clock.TimeOfDayNow();
    EXPECT_EQ(end.Hour * 3600 + end.Minute * 60 + end.Second, c.EndHour * 3600 + c.EndMinute * 60 + c.EndSecond)
        << c.Name << ": ends at " << end.Hour << ":" << end.Minute << ":" << end.Second;
  }
}

TEST(PurgoWaitSecondsTest, ZeroGivesOneIdleCallAndOneReading) {
  FakeClock clock(12, 0, 0, 5);
  PurgoWaitSeconds(0, clock);
  EXPECT_EQ(clock.Idles, 1);
  EXPECT_EQ(clock.Readings, 2);  // the start, then the one reading after the idle call
}

}  // namespace
