// The DOS platform's pure functions, on the host: where an environment block
// holds COMSPEC's value and the program path, and how many ticks a pause sees.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/environment.h"
#include "platform/dos/ticks.h"

namespace {

using namespace std::string_literals;

// Reads the block as DOS would give it; at() fails a read past its end.
auto BytesOf(const std::string& block) {
  return [&block](std::uint16_t offset) { return static_cast<std::uint8_t>(block.at(offset)); };
}

std::uint16_t Limit(const std::string& block) {
  return static_cast<std::uint16_t>(block.size());
}

// The text at the offset a search gave; empty for NOT_FOUND.
std::string Found(const std::string& block, std::uint16_t at) {
  return at == NOT_FOUND ? std::string() : std::string(block.c_str() + at);
}

struct Search {
  const char* name;
  std::string block;
  std::string found;  // empty: none
};

TEST(ProgramPathOffset, FindsThePathBehindTheStringsOrNone) {
  const Search cases[] = {
      {"strings", "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0\1\0C:\\UTIL\\TAVRIN.EXE\0"s,
       "C:\\UTIL\\TAVRIN.EXE"},
      {"a real DOS's empty list", "\0\1\0C:\\TAVRIN.EXE\0"s, "C:\\TAVRIN.EXE"},
      {"DOSBox's empty list", "\0\0\1\0C:\\TAVRIN.EXE\0"s, "C:\\TAVRIN.EXE"},
      {"no string counted", "A=1\0\0\0\0C:\\TAVRIN.EXE\0"s, ""},
      {"an empty path", "A=1\0\0\1\0\0"s, ""},
      {"the block ends at the count", "A=1\0\0\1\0"s, ""},
      {"the strings never end", "A=1\0B=2"s, ""},
      {"an empty block", ""s, ""},
      {"a lone NUL", "\0"s, ""},
  };
  for (const Search& c : cases) {
    EXPECT_EQ(Found(c.block, ProgramPathOffset(BytesOf(c.block), Limit(c.block))), c.found)
        << c.name;
  }
}

TEST(VariableOffset, FindsOnlyAStringThatBeginsWithTheName) {
  const Search cases[] = {
      {"first", "COMSPEC=C:\\COMMAND.COM\0\0\1\0C:\\T.EXE\0"s, "C:\\COMMAND.COM"},
      {"after others", "PATH=C:\\DOS\0COMSPEC=Z:\\COMMAND.COM\0\0"s, "Z:\\COMMAND.COM"},
      {"after a decoy", "XCOMSPEC=C:\\X.COM\0COMSPEC=C:\\C.COM\0\0"s, "C:\\C.COM"},
      {"only decoys", "XCOMSPEC=C:\\X.COM\0COMSPECX=C:\\Y.COM\0COMSPEC\0\0"s, ""},
      {"a value holding the name", "A=COMSPEC=C:\\A.COM\0\0"s, ""},
      {"a real DOS's empty list", "\0\1\0COMSPEC=C:\\T.EXE\0"s, ""},
      {"the block ends at the '='", "COMSPEC="s, ""},
      {"the block ends in the name", "COMSP"s, ""},
  };
  for (const Search& c : cases) {
    EXPECT_EQ(Found(c.block, VariableOffset(BytesOf(c.block), Limit(c.block), "COMSPEC=")), c.found)
        << c.name;
  }
}

// The PC BIOS counts 1 573 040 ticks (1800B0h) from one midnight to the next,
// then sets its count back to 0.
constexpr std::uint32_t BIOS_TICKS_PER_DAY = 1573040;

TEST(ElapsedTicks, CountsAcrossMidnightOnARealBiosAndOnDosBox) {
  struct Case {
    std::uint32_t start, now;
    std::uint16_t elapsed;
  };
  for (auto [start, now, elapsed] :
       {Case{5, 10, 5}, Case{7, 7, 0}, Case{BIOS_TICKS_PER_DAY - 3, 2, 5},  // set back to 0
        Case{BIOS_TICKS_PER_DAY - 1, BIOS_TICKS_PER_DAY + 4, 5},            // run on
        Case{0x1FFFE, 0x20003, 5}, Case{0xFFFF, 0x10000, 1}}) {  // into the next high word
    EXPECT_EQ(ElapsedTicks(start, now), elapsed) << start << " to " << now;
  }
}

TEST(TicksToWait, APauseLastsAsLongBeforeMidnightAsAtAnyOtherTime) {
  // 1.5 s is 27.3 ticks: 28, and one for the part of the first that had passed.
  const std::uint16_t wait = TicksToWait(1500);
  EXPECT_EQ(wait, 29u);
  for (std::uint32_t start : {100u, BIOS_TICKS_PER_DAY - 4, BIOS_TICKS_PER_DAY - 1}) {
    for (bool wraps : {true, false}) {
      std::uint32_t ticks = 0;
      std::uint32_t now = start;
      while (ElapsedTicks(start, now) < wait) {
        ++ticks;
        now = wraps && now + 1 == BIOS_TICKS_PER_DAY ? 0 : now + 1;
      }
      EXPECT_EQ(ticks, wait) << "from " << start << (wraps ? ", set back" : ", run on");
    }
  }
}

}  // namespace
