/*
 * Gives the weekday in local time, 0 for Sunday.
 */
#include "platform/date.h"

#include <time.h>

int SystemDayOfWeek() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return local.tm_wday;
}
