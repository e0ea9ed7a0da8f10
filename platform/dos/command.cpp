#include "platform/command.h"

#include "platform/dos/bios.h"
#include "platform/dos/psp.h"
#include "platform/failure.h"

namespace {

constexpr std::string_view COMSPEC = "COMSPEC=";

struct FarPointer {
  std::uint16_t offset, segment;
};

struct [[gnu::packed]] ExecParameters {
  std::uint16_t environment;  // 0: the child gets a copy of ours
  FarPointer tail, firstFcb, secondFcb;
};

// The command interpreter's path, from COMSPEC in the environment; empty when it is not set.
std::size_t FindCommandInterpreter(char* path) {
  std::uint16_t environment = EnvironmentSegment();
  std::uint16_t at = 0;
  while (at < ENVIRONMENT_LIMIT && PeekByte(environment, at) != 0) {
    bool matches = true;
    for (std::size_t i = 0; i < COMSPEC.size() && matches; ++i) {
      matches = PeekByte(environment, static_cast<std::uint16_t>(at + i)) == COMSPEC[i];
    }
    if (matches) {
      at = static_cast<std::uint16_t>(at + COMSPEC.size());
      std::size_t length = 0;
      for (char c; length + 1 < PATH_LIMIT && (c = PeekByte(environment, at)) != 0; ++at) {
        path[length++] = c;
      }
      path[length] = '\0';
      return length;
    }
    while (at < ENVIRONMENT_LIMIT && PeekByte(environment, at) != 0) ++at;
    ++at;
  }
  return 0;
}

}  // namespace

void RunCommandLine(std::string_view commandLine) {
  static char interpreter[PATH_LIMIT];
  if (FindCommandInterpreter(interpreter) == 0) PlatformFailed(FILE_NOT_FOUND);
  // "/C command": a length byte, the text, and a carriage return.
  static char tail[128];
  constexpr std::string_view RUN_AND_RETURN = " /C ";
  std::size_t length = 0;
  for (char c : RUN_AND_RETURN) tail[1 + length++] = c;
  for (std::size_t i = 0; i < commandLine.size() && length < 125; ++i) {
    tail[1 + length++] = commandLine[i];
  }
  tail[0] = static_cast<char>(length);
  tail[1 + length] = '\r';

  static const char blankFcb[16] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const std::uint16_t segment = ProgramSegment();
  static ExecParameters parameters;
  parameters = {
      0, {Offset(tail), segment}, {Offset(blankFcb), segment}, {Offset(blankFcb), segment}};
  std::uint16_t error = ExecProgram(interpreter, &parameters);
  if (error != 0) PlatformFailed(error);
}
