/*
 * Passes the routine's day number on unconverted; callers expect 0 for Sunday.
 */
#include "platform/date.h"

#include "platform/dos86/dos_call.h"

int SystemDayOfWeek() {
  return dos_day_of_week();
}
