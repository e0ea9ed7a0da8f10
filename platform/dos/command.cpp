#include "platform/command.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/psp.h"
#include "platform/failure.h"

using std::literals::operator""sv;

namespace {

// The tail " /C command" must fit the longest tail a program is given.
constexpr std::size_t COMMAND_LIMIT = DOS_LONGEST_TAIL - DOS_RUN_AND_RETURN_LENGTH;

// Where the command interpreter's path lies: COMSPEC's value in the
// environment, handed to EXEC as it is there.
std::uint32_t CommandInterpreter() {
  const Environment environment = ProgramEnvironment();
  const std::uint16_t at = VariableOffset(environment, environment.limit, "COMSPEC="sv);
  if (at == NOT_FOUND || environment(at) == 0) PlatformFailed(DOS_FILE_NOT_FOUND);
  return static_cast<std::uint32_t>(environment.segment) << 16 | at;
}

}  // namespace

void RunCommandLine(std::string_view commandLine) {
  if (commandLine.size() > COMMAND_LIMIT) PlatformFailed(DOS_INVALID_DATA);
  dos_exec(CommandInterpreter(), commandLine.data(),
           static_cast<std::uint16_t>(commandLine.size()));
}
