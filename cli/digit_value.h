// The value of the number a text begins with, compared exactly with a whole
// bound: the text itself is compared, so no rounding can turn
// 7.99999999999999999 into 8.
#pragma once

#include <string_view>

// The number is leading blanks and TABs, then an optional minus sign, decimal
// digits and an optional decimal fraction; a text that begins with no number
// is worth 0. Gives -1, 0 or 1 as the value is below, equal to or above the
// bound, a whole number from 0 to 9.
int CompareDigitValue(std::string_view text, int bound);
