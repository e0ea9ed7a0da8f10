// The running program's environment block, as its PSP names it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos_call.h"
#include "platform/dos/environment.h"

struct Environment {
  std::uint16_t segment;
  std::uint16_t limit;  // its size in bytes, as its memory block tells
};

// The block, selected for SelectedEnvironmentByte: FS stays on it for a
// whole search, since the compiled code never uses FS.
inline Environment SelectProgramEnvironment() {
  const std::uint32_t block = environment_block();
  const Environment environment{static_cast<std::uint16_t>(block),
                                static_cast<std::uint16_t>(block >> 16)};
  asm volatile("movw %w0, %%fs" : : "r"(environment.segment));
  return environment;
}

inline std::uint8_t SelectedEnvironmentByte(std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movb %%fs:(%w1), %0" : "=q"(value) : "b"(offset));
  return value;
}

// Copies the NUL-ended text at an offset of the block into text, which holds
// DOS_PATH_LIMIT bytes, and gives its length; DOS_PATH_LIMIT when it does not fit,
// or when the block ends before its NUL.
inline std::size_t CopyEnvironmentText(const Environment& environment, std::uint16_t offset,
                                       char* text) {
  return environment_copy_text(static_cast<std::uint32_t>(environment.segment) << 16 | offset,
                               static_cast<std::uint16_t>(environment.limit - offset), text);
}
