#include "cli/digit_value.h"

#include <cstddef>

#include "cli/command_tail.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The whole part compared with a one-digit bound: -1 below, 0 equal, 1 above.
int CompareWhole(const DigitValue& value, int bound) {
  if (value.wholeDigits.size() > 1) return 1;
  int whole = value.wholeDigits.empty() ? 0 : value.wholeDigits[0] - '0';
  return whole < bound ? -1 : (whole > bound ? 1 : 0);
}

}  // namespace

DigitValue ReadDigitValue(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  DigitValue value{false, {}, false};
  if (at < text.size() && text[at] == '-') {
    value.negative = true;
    ++at;
  }
  while (at < text.size() && text[at] == '0') ++at;
  std::size_t wholeStart = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  value.wholeDigits = std::string_view(text.data() + wholeStart, at - wholeStart);
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      if (text[at] != '0') value.fractionIsNonzero = true;
    }
  }
  return value;
}

bool IsZero(const DigitValue& value) {
  return value.wholeDigits.empty() && !value.fractionIsNonzero;
}

bool IsGreaterThan(const DigitValue& value, int bound) {
  if (value.negative || IsZero(value)) return false;
  int whole = CompareWhole(value, bound);
  return whole > 0 || (whole == 0 && value.fractionIsNonzero);
}

bool IsLessThan(const DigitValue& value, int bound) {
  if (value.negative || IsZero(value)) return true;
  return CompareWhole(value, bound) < 0;
}
