// What a normal run prints when it does not end straight after a check.
#pragma once

enum class ReportEntry { AFTER_OVERRIDE, NOT_DUE_WRAPPED, NOT_DUE_PLAIN };

// The days left to the next check and its weekday, then the banner line.
// wrappedDueDay is used for NOT_DUE_WRAPPED only.
void CountdownReport(int today, int lastCheckDay, int interval, ReportEntry entry,
                     int wrappedDueDay);
