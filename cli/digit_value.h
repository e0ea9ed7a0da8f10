// The value of the number a text begins with, kept as its decimal text so that
// comparisons are exact: no rounding can turn 7.99999999999999999 into 8.
#pragma once

#include <string_view>

struct DigitValue {
  bool negative;
  std::string_view wholeDigits;  // without leading zeros: empty for a value below 1
  bool fractionIsNonzero;
};

// Leading blanks and TABs, then an optional minus sign, decimal digits and an optional
// decimal fraction. A text that begins with no number is worth 0.
DigitValue ReadDigitValue(std::string_view text);
bool IsZero(const DigitValue& value);
bool IsGreaterThan(const DigitValue& value, int bound);  // bound from 0 to 9
bool IsLessThan(const DigitValue& value, int bound);     // bound from 1 to 9
