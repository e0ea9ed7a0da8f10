#include "platform/command.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/psp.h"
#include "platform/failure.h"

namespace {

// The tail " /C command" and its carriage return must fit the PSP's tail.
constexpr std::size_t COMMAND_LIMIT = DOS_TAIL_LIMIT - 1 - 4;

// Where the command interpreter's path lies: COMSPEC's value in the
// environment, handed to EXEC as it is there.
std::uint32_t CommandInterpreter() {
  const Environment environment = SelectProgramEnvironment();
  const std::uint16_t at = VariableOffset(SelectedEnvironmentByte, environment.limit, "COMSPEC=");
  if (at == NOT_FOUND || SelectedEnvironmentByte(at) == 0) PlatformFailed(DOS_FILE_NOT_FOUND);
  return static_cast<std::uint32_t>(environment.segment) << 16 | at;
}

}  // namespace

void RunCommandLine(std::string_view commandLine) {
  if (commandLine.size() > COMMAND_LIMIT) PlatformFailed(DOS_INVALID_DATA);
  dos_exec(CommandInterpreter(), commandLine.data(),
           static_cast<std::uint16_t>(commandLine.size()));
}
