/*
 * Answers from what DOS keeps about the running program: the command tail from its PSP, the path
 * from its environment block. Both texts lie in static storage, so the views outlive the call.
 */
#include "platform/process.h"

#include "platform/dos86/dos_call.h"
#include "platform/dos86/psp.h"
#include "platform/failure.h"

std::string_view CommandTail() {
  static char tail[DOS_TAIL_LIMIT];
  return {tail, psp_copy_tail(tail)};
}

std::string_view ProgramPath() {
  static char path[DOS_PATH_LIMIT];
  const Environment environment = ProgramEnvironment();
  const std::uint16_t at = ProgramPathOffset(environment, environment.limit);
  // A missing path takes the same value as one that does not fit, so one check catches both.
  const std::size_t length =
      at == NOT_FOUND ? DOS_PATH_LIMIT : CopyEnvironmentText(environment, at, path);
  if (length >= DOS_PATH_LIMIT) PlatformFailed(DOS_PATH_NOT_FOUND);
  return {path, length};
}

char PathSeparator() {
  return '\\';
}

void EndProgram(int status) {
  dos_end_program(static_cast<std::uint8_t>(status));
}
