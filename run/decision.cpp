#include "run/decision.h"

#include "platform/command.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "print/forms.h"
#include "run/countdown.h"
#include "settings/settings_bytes.h"
#include "weekday/weekday.h"

using std::literals::operator""sv;

namespace {

void LaunchChkdsk() {
  // Our text first, so that CHKDSK's output follows it in order.
  ConsoleFlush();
  RunCommandLine("CHKDSK"sv);
}

void RecordToday(FileHandle settingsFile, int today) {
  SettingsWrite(settingsFile, LAST_DAY_POS, NumberText(today));
}

}  // namespace

void NormalRun(FileHandle settingsFile, const FileContents& contents, bool override,
               bool colourEnabled) {
  // The interval held stays as read, also when the default is written for later runs.
  const int interval = SettingsDigit(contents, INTERVAL_POS);
  FirstRunDefault(settingsFile, interval);

  const int today = TodayWeekday();
  SetColour(colourEnabled, today);  // the weekday colour, numbered like the day
  const int lastCheckDay = SettingsDigit(contents, LAST_DAY_POS);
  // Both digits are read; CHKDSK may want the memory the contents took.
  ReleaseContentsBuffer(contents.buffer);

  if (lastCheckDay == 0) {
    // A first run takes the check as done today.
    RecordToday(settingsFile, today);
    return;
  }
  if (override) {
    LaunchChkdsk();
    RecordToday(settingsFile, today);
    CountdownReport(today, lastCheckDay, interval, ReportEntry::AFTER_OVERRIDE, 0);
    return;
  }
  const int dueDay = lastCheckDay + interval;
  if (dueDay > DAYS_IN_WEEK) {
    const int wrappedDueDay = dueDay - DAYS_IN_WEEK;
    if (wrappedDueDay != today) {
      CountdownReport(today, lastCheckDay, interval, ReportEntry::NOT_DUE_WRAPPED, wrappedDueDay);
      return;
    }
  } else if (dueDay != today) {
    CountdownReport(today, lastCheckDay, interval, ReportEntry::NOT_DUE_PLAIN, 0);
    return;
  }
  // Due: the day is recorded only after CHKDSK has run, so that a failed
  // launch leaves the check due.
  LaunchChkdsk();
  RecordToday(settingsFile, today);
}
