/*
 * Reads and writes single-digit settings at fixed positions of one file. The contents are read
 * into a buffer once, digits are taken from that copy, and writes go straight to the file, so the
 * copy does not show them.
 */
#include "settings/settings_bytes.h"

#include "platform/process.h"
#include "print/forms.h"

using std::literals::operator""sv;

FileHandle OpenSettingsFile(std::string_view programDirectory) {
  return OpenOrCreateFile(programDirectory, PathSeparator(), SETTINGS_FILE_NAME,
                          SETTINGS_FILE_PROGRAM);
}

FileContents ReadFileContents(FileHandle settingsFile) {
  std::uint32_t length = FileLength(settingsFile);
  // An empty file was left by an older version, or by a run cut short.
  if (length == 0) {
    // The length stays 0 after this write, so nothing is read back and every digit of this run
    // comes out 0.
    SettingsWrite(settingsFile, 1, SETTINGS_FILE_PROGRAM);
  }
  std::size_t count = length > CONTENTS_LIMIT ? CONTENTS_LIMIT : length;
  BufferHandle buffer = ReserveContentsBuffer(count);
  return {buffer, ReadFileAt(settingsFile, 0, buffer, count)};
}

// Out of line, as WriteLine is.
[[gnu::noinline]] int SettingsDigit(const FileContents& contents, std::size_t position) {
  if (position > contents.length) return 0;
  // Position 200 is byte 199 of the buffer; positions must start at 1.
  char byte = ContentsByte(contents.buffer, position - 1);
  return byte >= '0' && byte <= '9' ? byte - '0' : 0;
}

void SettingsWrite(FileHandle settingsFile, std::size_t position, std::string_view text) {
  WriteFileAt(settingsFile, static_cast<std::uint32_t>(position - 1), text);
}

void FirstRunDefault(FileHandle settingsFile, int intervalAsRead) {
  // A 0 stands for a missing, non-digit or zero interval alike.
  if (intervalAsRead >= 1) return;
  SettingsWrite(settingsFile, INTERVAL_POS, NumberText(DEFAULT_INTERVAL));
  WriteLines(
      "TAVRIN has been set for its default 3 day frequency.\n"
      "It also assumes CHKDSK has been run for today.  If not, type: TAVRIN O\n"
      "Be sure to add TAVRIN to AUTOEXEC.BAT for automatic monitoring.\n"sv);
}

void CloseSettingsFile(FileHandle settingsFile) {
  CloseFile(settingsFile);
}
