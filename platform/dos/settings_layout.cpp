// Tells the linker script how far into the file the settings reach, so that
// it can check they lie in the header's padding: the size of this section is
// the last position an interval command writes, the longest tail DOS passes
// stored from the interval position on.
#include "platform/dos/dos_numbers.h"
#include "settings/settings_bytes.h"

namespace {

constexpr std::size_t MZ_FIXED_FIELDS = 28;
static_assert(INTERVAL_POS - 1 >= MZ_FIXED_FIELDS, "the settings lie behind the header's fields");
// files.S makes the settings file's temporary name by putting $$$ over the
// last DOS_EXTENSION_LENGTH letters of its name.
static_assert(SETTINGS_FILE_NAME.size() > DOS_EXTENSION_LENGTH + 1 &&
                  SETTINGS_FILE_NAME[SETTINGS_FILE_NAME.size() - DOS_EXTENSION_LENGTH - 1] == '.',
              "the settings file's name must end in a full stop and three letters");

[[gnu::used,
  gnu::section(
      ".rodata.settings_layout")]] const char settingsEnd[INTERVAL_POS - 1 + DOS_LONGEST_TAIL] = {};

}  // namespace
