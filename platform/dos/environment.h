// The program's environment block.
#pragma once

#include <cstdint>
#include <string_view>

// DOS keeps an environment block within 32 KiB.
inline constexpr std::uint16_t ENVIRONMENT_LIMIT = 32768;

std::uint16_t EnvironmentSegment();
