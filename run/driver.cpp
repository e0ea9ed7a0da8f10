#include "run/driver.h"

#include <cstdint>
#include <string_view>

#include "cli/command_tail.h"
#include "cli/help.h"
#include "cli/interval.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/process.h"
#include "print/forms.h"
#include "run/decision.h"
#include "settings/location.h"
#include "settings/settings_bytes.h"

using std::literals::operator""sv;

namespace {

// Exit statuses, for batch files and scripts.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_AFTER_ERROR = 2;

// The exit pause lets the user read what was printed.
constexpr double PAUSE_SECONDS = 1.5;
constexpr std::uint32_t PAUSE_MILLISECONDS = static_cast<std::uint32_t>(PAUSE_SECONDS * 1000);

// The one place of the program that the error trap numbers: the sign-off
// line of the interval command.
constexpr int SIGN_OFF_LOCATION = 200;

// What the error trap needs of the run.
int errorLocation = 0;
bool inErrorTrap = false;

[[noreturn]] void EndRun(int status) {
  ConsoleFlush();
  EndProgram(status);
}

// Flushed while the location holds, so that a console that holds text back
// reports a failure to show the line where it happened.
void SignOff(int location) {
  errorLocation = location;
  WriteSignOffLine();
  ConsoleFlush();
  errorLocation = 0;
}

[[noreturn]] void CommonExit(FileHandle settingsFile) {
  CloseSettingsFile(settingsFile);
  // What was printed must be readable during the pause.
  ConsoleFlush();
  WaitElapsed(PAUSE_MILLISECONDS);
  EndProgram(EXIT_DONE);
}

bool IsTail(std::string_view tail, char only) {
  return tail.size() == 1 && tail[0] == only;
}

}  // namespace

void PlatformFailed(int errorCode) {
  // The trap's own line could not be shown: the console is dead, and nothing
  // more is tried.
  if (inErrorTrap) EndProgram(EXIT_AFTER_ERROR);
  inErrorTrap = true;
  Write("There has been an error.  Please notify author of these numbers: "sv);
  WriteNumber(errorCode);
  NextZone();
  WriteNumber(errorLocation);
  EndLine();
  EndRun(EXIT_AFTER_ERROR);
}

void RunTavrin() {
  errorLocation = 0;
  inErrorTrap = false;

  const std::string_view tail = TrimBlanks(CommandTail());
  const bool colourEnabled = DecideColourEnabled();
  const FileHandle settingsFile =
      OpenSettingsFile(ProgramDirectory(ProgramPath(), PathSeparator()));
  const FileContents contents = ReadFileContents(settingsFile);

  if (IsTail(tail, '/') || IsTail(tail, '?')) {
    HelpScreen(colourEnabled);
  } else if (tail.empty() || IsTail(tail, 'O') || IsTail(tail, 'o')) {
    NormalRun(settingsFile, contents, !tail.empty(), colourEnabled);
  } else if (IntervalTest(tail)) {
    IntervalCommand(settingsFile, tail);
    SignOff(SIGN_OFF_LOCATION);
  } else {
    ParameterCheck(tail);
    SignOff(0);
    CloseSettingsFile(settingsFile);
    EndRun(EXIT_REFUSED);
  }
  CommonExit(settingsFile);
}
