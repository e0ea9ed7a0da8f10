#include "platform/command.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/psp.h"
#include "platform/failure.h"

namespace {

// DOS's "invalid data": a command line longer than a program's tail may be.
constexpr std::uint16_t COMMAND_TOO_LONG = 13;
// A tail holds at most 126 characters before its carriage return: " /C "
// and the command line.
constexpr std::size_t COMMAND_LIMIT = 126 - 4;

// The command interpreter's path, from COMSPEC; empty when it is not set.
std::string_view CommandInterpreter() {
  static char path[PATH_LIMIT];
  const Environment environment = ProgramEnvironment();
  SelectEnvironment(environment);
  const std::uint16_t at = VariableOffset(SelectedEnvironmentByte, environment.limit, "COMSPEC=");
  const std::size_t length = at == NOT_FOUND ? 0 : CopyEnvironmentText(environment, at, path);
  return {path, length < PATH_LIMIT ? length : 0};
}

}  // namespace

void RunCommandLine(std::string_view commandLine) {
  if (commandLine.size() > COMMAND_LIMIT) PlatformFailed(COMMAND_TOO_LONG);
  const std::string_view interpreter = CommandInterpreter();
  if (interpreter.empty()) PlatformFailed(FILE_NOT_FOUND);
  dos_exec(interpreter.data(), commandLine.data(), static_cast<std::uint16_t>(commandLine.size()));
}
