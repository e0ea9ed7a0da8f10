// What the translator's test programs share, built for the host and through
// the MSP430 route for DOS from one source: the widths they name, and the
// lines they write, a buffer at a time, through TableWrite, which the host
// and the DOS program each give.
#ifndef TESTS_TRANSLATOR_LINES_H_
#define TESTS_TRANSLATOR_LINES_H_

#include <cstdint>

using s8 = std::int8_t;
using u8 = std::uint8_t;
using s16 = std::int16_t;
using u16 = std::uint16_t;
using s32 = std::int32_t;
using u32 = std::uint32_t;

// Standard output: the host's and the DOS program's own.
extern "C" void TableWrite(const char* text, unsigned length);

namespace lines {

inline char buffer[256];
inline unsigned used = 0;

inline void Flush() {
  TableWrite(buffer, used);
  used = 0;
}

inline void Put(char c) {
  if (used == sizeof buffer) Flush();
  buffer[used++] = c;
}

// The value's lowest hex digits, as many as digits.
inline void Hex(u32 value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    Put("0123456789abcdef"[(value >> shift) & 15]);
}

}  // namespace lines

#endif  // TESTS_TRANSLATOR_LINES_H_
