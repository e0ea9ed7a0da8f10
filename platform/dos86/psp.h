// The running program's environment block, as its PSP names it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos86/dos_call.h"
#include "platform/dos86/environment.h"

// The block and a reader of its bytes, for the searches of environment.h.
// Each read names the block's segment itself, so that no other read of
// memory outside the program's segment, between two of them, can point it
// elsewhere.
struct Environment {
  std::uint16_t segment;
  std::uint16_t limit;  // its size in bytes, as its memory block tells

  std::uint8_t operator()(std::uint16_t offset) const { return PeekByte(segment, offset); }
};

inline Environment ProgramEnvironment() {
  const std::uint32_t block = environment_block();
  return {static_cast<std::uint16_t>(block), static_cast<std::uint16_t>(block >> 16)};
}

// Copies the NUL-ended text at an offset of the block into text, which holds
// DOS_PATH_LIMIT bytes, and gives its length; DOS_PATH_LIMIT when it does not fit,
// or when the block ends before its NUL.
inline std::size_t CopyEnvironmentText(const Environment& environment, std::uint16_t offset,
                                       char* text) {
  return environment_copy_text(static_cast<std::uint32_t>(environment.segment) << 16 | offset,
                               static_cast<std::uint16_t>(environment.limit - offset), text);
}
