// FREEMEM.EXE, a helper of the tests and the benchmarks that stands in for
// CHKDSK: it appends a line to C:\FREE.TXT with two numbers of bytes: the
// largest block of conventional memory DOS can still give, and the memory
// that TAVRIN holds, its blocks' headers included (0 when it is not
// running). TAVRIN is found by the name in its program's memory block, which
// DOS 4 and later, FreeDOS and DOSBox write; a command interpreter sets its
// own PSP as its parent, so the chain of parents does not lead there.
#include "tests/dos_helpers/helper.h"

namespace {

// A memory control block: 'M', or 'Z' for the last; its owner's PSP; its
// size in paragraphs, which follow it.
constexpr std::uint8_t LAST_BLOCK = 'Z';
constexpr std::uint16_t BLOCK_OWNER = 1;
constexpr std::uint16_t BLOCK_PARAGRAPHS = 3;
constexpr std::uint16_t BLOCK_NAME = 8;
constexpr char PROGRAM_NAME[] = "TAVRIN";

char* AppendNumber(std::uint32_t number, char* end) {
  do {
    *--end = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  return end;
}

std::uint16_t FirstBlock() {
  // The list of lists (AH=52h): the first block's segment lies before it.
  std::uint16_t es = 0;
  const Registers lists = CallWithEs(0x5200, 0, es);
  return PeekWord(es, static_cast<std::uint16_t>(lists.bx - 2));
}

std::uint16_t NextBlock(std::uint16_t block) {
  return static_cast<std::uint16_t>(block + PeekWord(block, BLOCK_PARAGRAPHS) + 1);
}

bool IsProgramBlockOf(std::uint16_t block, const char* name) {
  if (PeekWord(block, BLOCK_OWNER) != block + 1) return false;
  for (std::uint16_t at = 0; name[at] != '\0'; ++at) {
    if (PeekByte(block, static_cast<std::uint16_t>(BLOCK_NAME + at)) != name[at]) return false;
  }
  return true;
}

// The bytes in the blocks of the program of that name, each with its header.
std::uint32_t HeldBy(const char* name) {
  std::uint16_t owner = 0;
  for (std::uint16_t block = FirstBlock();; block = NextBlock(block)) {
    if (IsProgramBlockOf(block, name)) owner = static_cast<std::uint16_t>(block + 1);
    if (PeekByte(block, 0) == LAST_BLOCK) break;
  }
  if (owner == 0) return 0;
  std::uint32_t held = 0;
  for (std::uint16_t block = FirstBlock();; block = NextBlock(block)) {
    if (PeekWord(block, BLOCK_OWNER) == owner)
      held += (PeekWord(block, BLOCK_PARAGRAPHS) + 1u) * 16u;
    if (PeekByte(block, 0) == LAST_BLOCK) return held;
  }
}

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  // Asking for all of memory fails and tells how much there is.
  const std::uint32_t largest = static_cast<std::uint32_t>(Call(0x4800, 0xFFFF).bx) * 16;
  const std::uint32_t held = HeldBy(PROGRAM_NAME);
  char line[24];
  char* at = line + sizeof line;
  *--at = '\n';
  *--at = '\r';
  at = AppendNumber(held, at);
  *--at = ' ';
  at = AppendNumber(largest, at);
  AppendToFile("C:\\FREE.TXT", at, static_cast<std::uint16_t>(line + sizeof line - at));
  Exit(0);
}
