#include "cli/digit_value.h"

#include "cli/command_tail.h"

namespace {

// Whole parts above 9 are all alike against a one-digit bound.
constexpr int ABOVE_NINE = 10;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int CompareDigitValue(std::string_view text, int bound) {
  const char* at = text.begin();
  const char* const end = text.end();
  while (at != end && IsBlank(*at)) ++at;
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  int whole = 0;
  for (; at != end && IsDigit(*at); ++at) {
    whole = whole * 10 + (*at - '0');
    if (whole > ABOVE_NINE) whole = ABOVE_NINE;
  }
  bool fraction = false;
  if (at != end && *at == '.') {
    for (++at; at != end && IsDigit(*at); ++at) fraction |= *at != '0';
  }

  // Zero has no sign: -0 and 0.000 are 0.
  if (whole == 0 && !fraction) return bound == 0 ? 0 : -1;
  if (negative || whole < bound) return -1;
  return whole > bound || fraction ? 1 : 0;
}
