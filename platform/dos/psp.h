// The running program's segment prefix (PSP) and its environment block.
#pragma once

#include <cstdint>

// DOS keeps an environment block within 32 KiB.
inline constexpr std::uint16_t ENVIRONMENT_LIMIT = 32768;

std::uint16_t PspSegment();
std::uint16_t EnvironmentSegment();
