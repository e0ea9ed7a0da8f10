#include "platform/process.h"

#include "platform/dos/bios.h"
#include "platform/dos/psp.h"

namespace {

constexpr std::uint16_t TAIL_LENGTH_OFFSET = 0x80;
constexpr std::uint16_t TAIL_OFFSET = 0x81;
constexpr std::size_t TAIL_LIMIT = 127;  // the PSP's tail area after its length byte
constexpr std::uint16_t ENVIRONMENT_SEGMENT_OFFSET = 0x2C;

}  // namespace

std::uint16_t PspSegment() {
  Registers registers{};
  registers.ax = 0x6200;
  CallDos(&registers);
  return registers.bx;
}

std::uint16_t EnvironmentSegment() {
  return PeekWord(PspSegment(), ENVIRONMENT_SEGMENT_OFFSET);
}

std::string_view CommandTail() {
  static char tail[TAIL_LIMIT];
  std::uint16_t psp = PspSegment();
  std::size_t length = PeekByte(psp, TAIL_LENGTH_OFFSET);
  if (length > TAIL_LIMIT) length = TAIL_LIMIT;
  for (std::size_t i = 0; i < length; ++i) {
    tail[i] = static_cast<char>(PeekByte(psp, static_cast<std::uint16_t>(TAIL_OFFSET + i)));
  }
  return {tail, length};
}

std::string_view ProgramPath() {
  // Behind the environment strings: a zero byte ending the list, a 16-bit
  // string count, then the path. An empty list is a lone zero byte on a real
  // DOS and two on DOSBox; both are read.
  static char path[PATH_LIMIT];
  std::uint16_t environment = EnvironmentSegment();
  std::uint16_t at = 0;
  if (PeekByte(environment, 0) == 0 && PeekByte(environment, 1) != 0) {
    at = 3;
  } else {
    while (at < ENVIRONMENT_LIMIT &&
           (PeekByte(environment, at) != 0 || PeekByte(environment, at + 1) != 0)) {
      ++at;
    }
    at += 4;
  }
  std::size_t length = 0;
  while (length < PATH_LIMIT && at < ENVIRONMENT_LIMIT) {
    char c = static_cast<char>(PeekByte(environment, at++));
    if (c == '\0') break;
    path[length++] = c;
  }
  return {path, length};
}

char PathSeparator() {
  return '\\';
}

void EndProgram(int status) {
  Registers registers{};
  registers.ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF));
  CallDos(&registers);
  for (;;) {
  }
}
