// CHKSTUB.EXE, a test helper that stands in for CHKDSK on a real DOS, whose
// shell loses what a batch file appends while the output is redirected. It
// says that it ran and appends "ran by " and the name of the program that
// started it (from that program's memory block, which DOS 4 and later name)
// as a line to C:\CHKDSK.LOG, followed by " for" and its command tail when it
// has one, and by " and got handle n" for each handle from 5 on that it found
// open: one its starters did not keep to themselves.
#include <string_view>

#include "tests/dos_helpers/helper.h"

namespace {

constexpr std::uint16_t PSP_PARENT = 0x16;
constexpr std::uint16_t PSP_TAIL_LENGTH = 0x80;
constexpr std::uint16_t PSP_TAIL = 0x81;
constexpr std::uint16_t BLOCK_NAME = 8;
constexpr std::uint16_t BLOCK_NAME_LENGTH = 8;
constexpr std::uint16_t STANDARD_OUTPUT = 1;
// The five handles DOS opens for every program, and the PSP's 20.
constexpr std::uint16_t FIRST_OWN_HANDLE = 5;
constexpr std::uint16_t HANDLES = 20;

std::uint16_t Append(char* line, std::uint16_t length, std::string_view text) {
  for (const char c : text) line[length++] = c;
  return length;
}

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  const char said[] = "CHKDSK stub ran\r\n";
  Call(0x4000, STANDARD_OUTPUT, sizeof said - 1,
       static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(said)));
  char line[7 + BLOCK_NAME_LENGTH + 4 + 127 + (HANDLES - FIRST_OWN_HANDLE) * 18 + 2] = "ran by ";
  std::uint16_t length = 7;
  const std::uint16_t parentBlock = PeekWord(psp_segment, PSP_PARENT) - 1;
  for (std::uint16_t at = 0; at < BLOCK_NAME_LENGTH; ++at) {
    const std::uint8_t c = PeekByte(parentBlock, BLOCK_NAME + at);
    if (c < ' ' || c > '~') break;
    line[length++] = static_cast<char>(c);
  }
  const std::uint8_t tailLength = PeekByte(psp_segment, PSP_TAIL_LENGTH);
  if (tailLength > 0) {
    length = Append(line, length, " for");
    for (std::uint16_t at = 0; at < tailLength; ++at)
      line[length++] = static_cast<char>(PeekByte(psp_segment, PSP_TAIL + at));
  }
  // Device information (AX=4400h) fails only for a handle that is not open.
  for (std::uint16_t handle = FIRST_OWN_HANDLE; handle < HANDLES; ++handle) {
    if (Call(0x4400, handle).carry) continue;
    length = Append(line, length, " and got handle ");
    line[length++] = static_cast<char>('0' + handle / 10);
    line[length++] = static_cast<char>('0' + handle % 10);
  }
  line[length++] = '\r';
  line[length++] = '\n';
  AppendToFile("C:\\CHKDSK.LOG", line, length);
  Exit(0);
}
