#include "remover/purgo_wait.h"

#include "remover/purgo_settings.h"

void PurgoWaitSeconds(int64_t seconds, rtl::DosClock& clock) {
  // At most 2147483647 s, so the end in milliseconds fits easily.
  const int64_t end = clock.MonotonicMilliseconds() + (seconds < 0 ? 0 : seconds) * 1000;
  do {
    clock.Idle();
  } while (clock.MonotonicMilliseconds() < end);
}

void PurgoWaitSeconds(int32_t seconds) { PurgoWaitSeconds(static_cast<int64_t>(seconds), *Purgo.Clock); }
