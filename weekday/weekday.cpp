#include "weekday/weekday.h"

#include "platform/date.h"

int TodayWeekday() {
  int day = SystemDayOfWeek();
  // The system counts Sunday as 0; TAVRIN counts it as the last day, 7.
  return day == 0 ? DAYS_IN_WEEK : day;
}
