#include "cli/interval.h"

#include "cli/digit_value.h"
#include "platform/process.h"
#include "run/console.h"
#include "run/driver.h"
#include "run/weekday.h"
#include "settings/settings_bytes.h"

namespace {

constexpr int LOWEST_REFUSED_INTERVAL = 8;
constexpr int LONGEST_INTERVAL = 7;

// The one place of the program that the error trap numbers by itself.
constexpr int SIGN_OFF_LOCATION = 200;

void WriteSignOffLine() {
  WriteLine("Thank you for using TAVRIN.");
}

}  // namespace

bool IntervalTest(std::string_view tail) {
  DigitValue value = ReadDigitValue(tail);
  return IsGreaterThan(value, 0) && IsLessThan(value, LOWEST_REFUSED_INTERVAL);
}

void IntervalCommand(FileHandle settingsFile, std::string_view tail) {
  // The whole tail is stored; later runs read only its first character.
  SettingsWrite(settingsFile, INTERVAL_POS, tail);
  // Today's text replaces whatever a long tail put at the last-day position.
  SettingsWrite(settingsFile, LAST_DAY_POS, NumberText(TodayWeekday()));

  Write("The interval for CHKDSK has been set for ");
  Write(tail);
  if (tail == "1") {
    WriteLines(
        " day.\n"
        "The service that TAVRIN will perform is to not allow CHKDSK\n"
        "to be executed more than once per day despite multiple reboots--\n"
        "thus saving reboot time.\n"
        "\n");
  } else {
    WriteLine(" days.");
  }
  SetErrorLocation(SIGN_OFF_LOCATION);
  WriteSignOffLine();
  SetErrorLocation(0);
}

void ParameterCheck(FileHandle settingsFile, std::string_view tail) {
  DigitValue value = ReadDigitValue(tail);
  WriteLine("The command line parameter you used is illegal.");
  if (IsGreaterThan(value, LONGEST_INTERVAL)) {
    WriteLines(
        "The maximum frequency is 7 days and you entered a higher number.\n"
        "Your request has been ignored.\n");
  }
  if (IsZero(value)) {
    WriteLines(
        "You entered an illegal character.  Only numbers from 1 to 7 are\n"
        "useful to TAVRIN.\n");
  }
  WriteSignOffLine();
  CloseSettingsFile(settingsFile);
  EndProgram(EXIT_REFUSED);
}
