#include "platform/console.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/failure.h"
#include "platform/posix/posix_shared.h"

namespace {

int column = 1;
bool coloursChanged = false;

// A run's text mostly fits one buffer and so costs one write.
std::array<char, 4096> pending;
std::size_t pendingLength = 0;

void WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) PlatformFailed(errno);
    if (written == 0) PlatformFailed(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WriteAll(std::string_view bytes) {
  if (pendingLength + bytes.size() > pending.size()) {
    ConsoleFlush();
    if (bytes.size() > pending.size()) {
      WriteOut(bytes);
      return;
    }
  }
  std::copy(bytes.begin(), bytes.end(), pending.begin() + pendingLength);
  pendingLength += bytes.size();
}

// PC palette numbers 0 to 7 as terminal colour indices; 8 to 15 are their bright forms.
constexpr std::array<int, 8> TERMINAL_INDEX = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int SGR_FOREGROUND = 30;
constexpr int SGR_BACKGROUND = 40;
constexpr int SGR_BRIGHT_OFFSET = 60;

struct SgrSequence {
  std::array<char, 16> bytes;
  std::size_t length;
};

void AppendColour(SgrSequence& sequence, int palette, int base) {
  int code = base + TERMINAL_INDEX[static_cast<std::size_t>(palette) % 8] +
             (palette >= 8 ? SGR_BRIGHT_OFFSET : 0);
  if (code >= 100) sequence.bytes[sequence.length++] = static_cast<char>('0' + code / 100);
  sequence.bytes[sequence.length++] = static_cast<char>('0' + code / 10 % 10);
  sequence.bytes[sequence.length++] = static_cast<char>('0' + code % 10);
}

// One escape sequence, written at once: ESC [ foreground [; background] m.
void WriteSgr(int foreground, int background, bool withBackground) {
  SgrSequence sequence{{'\x1b', '['}, 2};
  AppendColour(sequence, foreground, SGR_FOREGROUND);
  if (withBackground) {
    sequence.bytes[sequence.length++] = ';';
    AppendColour(sequence, background, SGR_BACKGROUND);
  }
  sequence.bytes[sequence.length++] = 'm';
  WriteAll({sequence.bytes.data(), sequence.length});
  coloursChanged = true;
}

}  // namespace

void ConsoleFlush() {
  // Emptied first: the error trap's own text may follow a failed flush.
  std::string_view bytes(pending.data(), pendingLength);
  pendingLength = 0;
  WriteOut(bytes);
}

void ConsoleWrite(std::string_view text) {
  WriteAll(text);
  for (char c : text) column = (c == '\n' || c == '\r') ? 1 : column + 1;
}

void ConsoleEndLine() {
  WriteAll("\n");
  column = 1;
}

int ConsoleColumn() {
  return column;
}

bool DisplayIsMonochrome() {
  const char* term = getenv("TERM");
  const char* noColor = getenv("NO_COLOR");
  bool colourWanted = term != nullptr && std::string_view(term) != "" &&
                      std::string_view(term) != "dumb" && (noColor == nullptr || *noColor == '\0');
  // The environment first: a run without colour then costs no terminal query.
  return !(colourWanted && isatty(STDOUT_FILENO));
}

void ConsoleSetForeground(int foreground) {
  WriteSgr(foreground, 0, false);
}

void ConsoleSetColours(int foreground, int background) {
  WriteSgr(foreground, background, true);
}

// A shell's prompt would go on in the run's last colour: the DOS program
// leaves the colours as DOS users know it, a Linux terminal gets its own back.
void ConsoleRestoreColours() {
  constexpr std::string_view SGR_RESET = "\x1b[0m";
  if (!coloursChanged) return;
  // The program is ending: a failure here changes nothing.
  if (write(STDOUT_FILENO, SGR_RESET.data(), SGR_RESET.size()) < 0) return;
}
