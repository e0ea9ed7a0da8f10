/*
 * Trimming only moves two pointers inward, so the result still points into the caller's
 * characters.
 */
#include "cli/command_tail.h"

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
  const char* first = text.begin();
  const char* end = text.end();
  while (first != end && IsBlank(*first)) ++first;
  while (end != first && IsBlank(end[-1])) --end;
  return {first, end};
}
