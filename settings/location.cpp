#include "settings/location.h"

std::string_view ProgramDirectory(std::string_view programPath, char separator) {
  std::size_t cut = programPath.size();
  while (cut > 0 && programPath[cut - 1] != separator) --cut;
  // cut is one past the separator, or 0 when the search reached the first character.
  return cut == 0 ? std::string_view{} : std::string_view{programPath.data(), cut - 1};
}
