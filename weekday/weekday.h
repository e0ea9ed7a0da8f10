// Days are weekday numbers, Monday = 1 to Sunday = 7; no calendar date is used.
#pragma once

inline constexpr int DAYS_IN_WEEK = 7;

// Today's weekday number, asked of the system date at each call.
int TodayWeekday();
