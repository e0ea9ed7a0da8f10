// System date. Cannot fail.
#pragma once

// The day of the week of the machine's local date: 0 = Sunday to 6 = Saturday.
int SystemDayOfWeek();
