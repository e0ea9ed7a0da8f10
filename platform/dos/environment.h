// Where things lie in a DOS environment block: NUL-ended "NAME=value"
// strings, one more NUL that ends the list, a 16-bit count of the strings
// that follow (DOS 3.0 and later: 1) and the program's full path. Pure
// functions: they take the block through byteAt, which gives the byte at an
// offset, so that the same code reads the real block, in another segment,
// and a test's bytes on the host; they never read at or past limit.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t NOT_FOUND = 0xFFFF;

// The offset of the program path, or NOT_FOUND when no path follows the
// strings. An empty list is a lone NUL on a real DOS and two on DOSBox.
template <typename ByteAt>
std::uint16_t ProgramPathOffset(ByteAt byteAt, std::uint16_t limit) {
  // The count lies behind the NUL that ends the list.
  std::uint16_t countAt;
  if (limit > 1 && byteAt(0) == 0 && byteAt(1) != 0) {
    countAt = 1;
  } else {
    // The first two NULs in a row: the last string's and the list's.
    std::uint16_t at = 0;
    while (at + 1 < limit && (byteAt(at) != 0 || byteAt(at + 1) != 0)) ++at;
    countAt = at + 2;
  }
  const std::uint16_t pathAt = countAt + 2;
  if (pathAt >= limit) return NOT_FOUND;
  const bool noPathCounted = byteAt(countAt) == 0 && byteAt(countAt + 1) == 0;
  if (noPathCounted || byteAt(pathAt) == 0) return NOT_FOUND;
  return pathAt;
}

// The offset of the value of the variable whose name, with its '=', begins a
// string; NOT_FOUND when none does, or when the block ends before its value.
template <typename ByteAt>
std::uint16_t VariableOffset(ByteAt byteAt, std::uint16_t limit, std::string_view nameAndEquals) {
  std::uint16_t at = 0;
  while (at < limit && byteAt(at) != 0) {
    // Each byte matched has one more behind it in the block, so that a full
    // match leaves the value's offset inside it.
    std::uint16_t matched = 0;
    while (matched < nameAndEquals.size() && at + matched + 1 < limit &&
           byteAt(at + matched) == static_cast<std::uint8_t>(nameAndEquals[matched])) {
      ++matched;
    }
    if (matched == nameAndEquals.size()) return at + matched;
    while (at < limit && byteAt(at) != 0) ++at;
    ++at;
  }
  return NOT_FOUND;
}
