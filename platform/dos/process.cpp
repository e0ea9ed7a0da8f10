/*
 * The tail and the path are copied into static buffers, so their views outlast the call, but
 * calling again overwrites them.
 */
#include "platform/process.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/psp.h"
#include "platform/failure.h"

namespace {

constexpr std::size_t TAIL_LIMIT = 127;  // the PSP's tail area after its length byte

}  // namespace

std::string_view CommandTail() {
  static char tail[TAIL_LIMIT];
  return {tail, psp_copy_tail(tail)};
}

std::string_view ProgramPath() {
  static char path[PATH_LIMIT];
  const Environment environment = ProgramEnvironment();
  // SelectedEnvironmentByte takes only an offset, so the block must be selected before the search.
  SelectEnvironment(environment);
  const std::uint16_t at = ProgramPathOffset(SelectedEnvironmentByte, environment.limit);
  // A missing path counts as too long, so one check refuses both.
  const std::size_t length =
      at == NOT_FOUND ? PATH_LIMIT : CopyEnvironmentText(environment, at, path);
  if (length >= PATH_LIMIT) PlatformFailed(PATH_NOT_FOUND);
  return {path, length};
}

char PathSeparator() {
  return '\\';
}

void EndProgram(int status) {
  dos_end_program(static_cast<std::uint8_t>(status));
}
