/*
 * Accepts, stores or refuses an interval given as a command tail. IntervalCommand and
 * ParameterCheck do not call IntervalTest, so the caller must test the tail first and pick one of
 * them. All number checks go through CompareDigitValue, which keeps fractions exact.
 */
#include "cli/interval.h"

#include "cli/digit_value.h"
#include "print/forms.h"
#include "settings/settings_bytes.h"
#include "weekday/weekday.h"

using std::literals::operator""sv;

namespace {

constexpr int LOWEST_REFUSED_INTERVAL = 8;
constexpr int LONGEST_INTERVAL = 7;

}  // namespace

bool IntervalTest(std::string_view tail) {
  // Fractions count: 0.5 and 7.5 pass, while 0, 8 and -3 do not.
  return CompareDigitValue(tail, 0) > 0 && CompareDigitValue(tail, LOWEST_REFUSED_INTERVAL) < 0;
}

void IntervalCommand(FileHandle settingsFile, std::string_view tail) {
  // The whole tail is stored; later runs read only its first character.
  SettingsWrite(settingsFile, INTERVAL_POS, tail);
  // Today's text replaces whatever a long tail put at the last-day position.
  SettingsWrite(settingsFile, LAST_DAY_POS, NumberText(TodayWeekday()));

  Write("The interval for CHKDSK has been set for "sv);
  Write(tail);
  // Compared as text: 1.0 and 01 are plural.
  if (tail.size() == 1 && tail[0] == '1') {
    // The leading blank parts the word from the number just written on the same line.
    WriteLines(
        " day.\n"
        "The service that TAVRIN will perform is to not allow CHKDSK\n"
        "to be executed more than once per day despite multiple reboots--\n"
        "thus saving reboot time.\n"
        "\n"sv);
  } else {
    WriteLine(" days."sv);
  }
}

void ParameterCheck(std::string_view tail) {
  WriteLine("The command line parameter you used is illegal."sv);
  if (CompareDigitValue(tail, LONGEST_INTERVAL) > 0) {
    WriteLines(
        "The maximum frequency is 7 days and you entered a higher number.\n"
        "Your request has been ignored.\n"sv);
  }
  // Letters, an empty tail and 0 itself all compare as 0; -3 compares below it and gets the
  // general message alone.
  if (CompareDigitValue(tail, 0) == 0) {
    WriteLines(
        "You entered an illegal character.  Only numbers from 1 to 7 are\n"
        "useful to TAVRIN.\n"sv);
  }
}

void WriteSignOffLine() {
  WriteLine("Thank you for using TAVRIN."sv);
}
