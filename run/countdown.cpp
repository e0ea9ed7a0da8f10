#include "run/countdown.h"

#include <array>
#include <string_view>

#include "print/forms.h"
#include "weekday/weekday.h"

using std::literals::operator""sv;

namespace {

constexpr std::array<std::string_view, DAYS_IN_WEEK> WEEKDAY_NAMES = {
    "(Monday).", "(Tuesday).",  "(Wednesday).", "(Thursday).",
    "(Friday).", "(Saturday).", "(Sunday)."};

}  // namespace

void CountdownReport(int today, int lastCheckDay, int interval, ReportEntry entry,
                     int wrappedDueDay) {
  if (entry == ReportEntry::NOT_DUE_PLAIN && lastCheckDay == today) {
    Write("Already CHKDSKed for today. "sv);
  }

  int remainingDays;
  if (entry == ReportEntry::NOT_DUE_WRAPPED) {
    remainingDays = wrappedDueDay - today;
    if (remainingDays < 0) remainingDays += DAYS_IN_WEEK;
  } else {
    // Not reduced: after an override the count may run past the end of the week.
    remainingDays = lastCheckDay + interval - today;
  }

  if (remainingDays > 1) {
    Write(NumberText(remainingDays));
    Write(" more days for CHKDSK "sv);
  } else if (remainingDays == 1) {
    Write("1 more day for CHKDSK "sv);
  }

  int dueWeekday = today + remainingDays;
  if (dueWeekday > DAYS_IN_WEEK) dueWeekday -= DAYS_IN_WEEK;
  if (dueWeekday >= 1 && dueWeekday <= DAYS_IN_WEEK) WriteLine(WEEKDAY_NAMES[dueWeekday - 1]);

  WriteLine("CHKDSK is monitored by TAVRIN."sv);
}
