#include "settings/settings_bytes.h"

#include "platform/memory.h"
#include "platform/process.h"
#include "run/console.h"

FileHandle OpenSettingsFile(std::string_view programDirectory) {
  return OpenOrCreateFile(programDirectory, PathSeparator(), SETTINGS_FILE_NAME);
}

std::string_view ReadFileContents(FileHandle settingsFile) {
  std::uint32_t length = FileLength(settingsFile);
  std::size_t count = length > CONTENTS_LIMIT ? CONTENTS_LIMIT : length;
  char* buffer = ReserveContentsBuffer(count);
  return {buffer, ReadFile(settingsFile, buffer, count)};
}

int SettingsDigit(std::string_view contents, std::size_t position) {
  if (position > contents.size()) return 0;
  char byte = contents[position - 1];
  return byte >= '0' && byte <= '9' ? byte - '0' : 0;
}

void SettingsWrite(FileHandle settingsFile, std::size_t position, std::string_view text) {
  WriteFileAt(settingsFile, static_cast<std::uint32_t>(position - 1), text);
}

void FirstRunDefault(FileHandle settingsFile, int intervalAsRead) {
  if (intervalAsRead >= 1) return;
  SettingsWrite(settingsFile, INTERVAL_POS, NumberText(DEFAULT_INTERVAL));
  WriteLines(
      "TAVRIN has been set for its default 3 day frequency.\n"
      "It also assumes CHKDSK has been run for today.  If not, type: TAVRIN O\n"
      "Be sure to add TAVRIN to AUTOEXEC.BAT for automatic monitoring.\n");
}

void CloseSettingsFile(FileHandle settingsFile) {
  CloseFile(settingsFile);
}
