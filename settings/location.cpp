#include "settings/location.h"

std::string_view ProgramDirectory(std::string_view programPath, char separator) {
  const char* cut = programPath.end();
  while (cut != programPath.begin() && cut[-1] != separator) --cut;
  // cut is one past the separator, or the first character when there is none.
  return cut == programPath.begin() ? std::string_view{}
                                    : std::string_view{programPath.begin(), cut - 1};
}
