#include "run/driver.h"

#include <cstdint>

#include "cli/help.h"
#include "cli/interval.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/process.h"
#include "run/console.h"
#include "run/decision.h"
#include "settings/location.h"
#include "settings/settings_bytes.h"

namespace {

constexpr std::uint32_t PAUSE_MILLISECONDS = static_cast<std::uint32_t>(PAUSE_SECONDS * 1000);

// What the error trap needs of the run.
int errorLocation = 0;
bool inErrorTrap = false;

[[noreturn]] void CommonExit(FileHandle settingsFile) {
  CloseSettingsFile(settingsFile);
  WaitElapsed(PAUSE_MILLISECONDS);
  EndProgram(EXIT_DONE);
}

}  // namespace

void PlatformFailed(int errorCode) {
  // The trap's own failed writes are ignored: it never enters itself again.
  if (inErrorTrap) return;
  inErrorTrap = true;
  Write("There has been an error.  Please notify author of these numbers: ");
  WriteNumber(errorCode);
  NextZone();
  WriteNumber(errorLocation);
  EndLine();
  EndProgram(EXIT_AFTER_ERROR);
}

void SetErrorLocation(int location) {
  errorLocation = location;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return std::string_view(text.data() + first, end - first);
}

void RunTavrin() {
  errorLocation = 0;
  inErrorTrap = false;

  const std::string_view tail = TrimBlanks(CommandTail());
  const bool colourEnabled = DecideColourEnabled();
  const FileHandle settingsFile =
      OpenSettingsFile(ProgramDirectory(ProgramPath(), PathSeparator()));
  const std::string_view contents = ReadFileContents(settingsFile);

  if (tail == "/" || tail == "?") {
    HelpScreen(colourEnabled);
  } else if (tail.empty() || tail == "O" || tail == "o") {
    NormalRun(settingsFile, contents, !tail.empty(), colourEnabled);
  } else if (IntervalTest(tail)) {
    IntervalCommand(settingsFile, tail);
  } else {
    ParameterCheck(settingsFile, tail);
  }
  CommonExit(settingsFile);
}
