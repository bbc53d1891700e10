#pragma once
// The wait between two attempts at a removal.

#include <cstdint>

#include "rtl/dos_clock.h"

// Waits until seconds have passed on the monotonic clock, giving the idle call between
// readings; 0 returns after one idle call and one reading. The time of day plays no part,
// so midnight, a clock change or a wait of a day or more does not disturb it.
void PurgoWaitSeconds(int64_t seconds, rtl::DosClock& clock);
// The same on the program's clock.
void PurgoWaitSeconds(int32_t seconds);
