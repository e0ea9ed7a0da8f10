#include "platform/clock.h"

#include <errno.h>
#include <time.h>

void WaitElapsed(std::uint32_t milliseconds) {
  // An absolute deadline on the monotonic clock: signals and changes of the
  // wall clock neither shorten nor lengthen the wait.
  struct timespec deadline {};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}
