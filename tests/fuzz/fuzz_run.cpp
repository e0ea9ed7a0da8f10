// A whole run over the fake platform from fuzzed bytes: the command tail, the
// settings file, the weekday and a fault point. It checks what must hold
// whatever the input: one path taken, CHKDSK run at most once, the file
// changed only where settings are written and never shorter, and no output
// line longer than the program's texts allow.
//
// Input: weekday, flags (bit 0 monochrome, 1 faults persist, 2 no settings
// file), fault point (0 for none), tail length (two bytes), tail, file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fake/fake_platform.h"
#include "settings/settings_bytes.h"

namespace {

constexpr std::size_t FILE_LIMIT = 33000;
constexpr std::size_t LINE_WIDTH = 80;
// The error trap's message, its code (at most 11 characters and a blank), the
// blanks to the next 14-column zone, and its location number.
constexpr std::size_t TRAP_NUMBERS_WIDTH = 12 + 13 + 5;
const std::string SETTINGS_PATH = "C:\\UTIL\\TAVRIN.EXE";
const std::string TRAP = "There has been an error.  Please notify author of these numbers: ";
const std::string REPORT = "The interval for CHKDSK has been set for ";
const std::string REFUSAL = "The command line parameter you used is illegal.\n";
const std::string HELP = "The syntax for TAVRIN is:\n";

#define Require(holds)                    \
  do {                                    \
    if (!(holds)) Fail(#holds, __LINE__); \
  } while (false)

[[noreturn]] void Fail(const char* what, int line) {
  std::fprintf(stderr, "fuzz_run.cpp:%d: %s does not hold\n", line, what);
  std::abort();
}

// The transcript without the fake's colour marks, "{f}" and "{f,b}"; other
// braces, such as an echoed tail's, stay.
std::string WithoutColours(const std::string& transcript) {
  std::string text;
  for (std::size_t at = 0; at < transcript.size(); ++at) {
    if (transcript[at] == '{') {
      std::size_t end = transcript.find_first_not_of("0123456789,", at + 1);
      if (end != std::string::npos && end > at + 1 && transcript[end] == '}') {
        at = end;
        continue;
      }
    }
    text += transcript[at];
  }
  return text;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view tail) {
  while (!tail.empty() && IsBlankOrTab(tail.front())) tail.remove_prefix(1);
  while (!tail.empty() && IsBlankOrTab(tail.back())) tail.remove_suffix(1);
  return tail;
}

// A line may be as long as the program's longest text or, once the interval
// report has echoed the tail (which may hold line ends of its own), as long
// as that report. The error trap's text, the last thing written, may continue
// such a line; an echoed tail may hold a copy of it, which counts as tail.
bool LinesFit(std::string_view text, std::size_t longest, std::size_t trapAt) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    if (trapAt >= start && trapAt <= end) {
      if (trapAt - start > longest || end - trapAt > TRAP.size() + TRAP_NUMBERS_WIDTH) return false;
    } else if (end - start > longest) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  ResetFake();
  FakeMachine& machine = Fake();
  machine.dayOfWeek = data[0] % 7;
  machine.monochrome = data[1] & 1;
  machine.failPersists = data[1] & 2;
  const bool fileMissing = data[1] & 4;
  machine.failAt = data[2] % 64;
  std::size_t tailLength = data[3] | (data[4] << 8);
  data += 5;
  size -= 5;
  if (tailLength > size) tailLength = size;
  machine.commandTail.assign(reinterpret_cast<const char*>(data), tailLength);
  const std::string old = fileMissing
                              ? std::string()
                              : std::string(reinterpret_cast<const char*>(data) + tailLength,
                                            std::min(size - tailLength, FILE_LIMIT));
  if (!fileMissing) machine.files[SETTINGS_PATH] = old;

  const int status = RunOnFake();
  const std::string_view tail = Trimmed(machine.commandTail);
  const std::string& now = machine.files[SETTINGS_PATH];
  const std::string text = WithoutColours(machine.transcript);

  // How the run ended.
  Require(status == 0 || status == 1 || status == 2);
  Require(machine.paused == (status == 0));
  if (machine.failAt == 0) Require(status != 2);
  Require(machine.launches.size() <= 1);

  // Exactly one path: its first line, and no other path's.
  const bool help = text.rfind(HELP, 0) == 0;
  const bool report = text.rfind(REPORT, 0) == 0;
  const bool refusal = text.rfind(REFUSAL, 0) == 0;
  Require(help + report + refusal <= 1);
  if (help) Require(tail == "/" || tail == "?");
  // No setting is written: an empty file gets only the program that says what it is.
  const bool noSettingWritten =
      machine.writes.empty() ||
      (old.empty() && machine.writes.size() == 1 &&
       machine.writes[0] == FakeWrite{0, std::string(SETTINGS_FILE_PROGRAM)});
  if (tail == "/" || tail == "?") Require(!report && !refusal && noSettingWritten);
  if (status == 1) Require(refusal && noSettingWritten && machine.launches.empty());
  if (report || refusal) Require(machine.launches.empty() && machine.dateQueries <= 1);
  const bool normalRun = tail.empty() || tail == "O" || tail == "o";
  if (!normalRun) Require(machine.launches.empty());
  if (normalRun && machine.failAt == 0) Require(!help && !report && !refusal);

  // The file: never shorter, changed only where settings are written.
  Require(now.size() >= old.size());
  Require(now.size() <= std::max({old.size(), std::size_t{204}, 199 + tail.size()}));
  for (std::size_t i = 0; i < old.size(); ++i) {
    const bool settingsPosition =
        i == 203 || (i >= 199 && i < 199 + std::max<std::size_t>(tail.size(), 1));
    if (!settingsPosition) Require(now[i] == old[i]);
  }

  // Output lines.
  const std::size_t longest =
      report ? std::max(LINE_WIDTH, REPORT.size() + tail.size() + 6) : LINE_WIDTH;
  // The trap writes its line only when its own writes do not fail too.
  const bool trapWritten = status == 2 && !machine.failPersists;
  Require(LinesFit(text, longest, trapWritten ? text.rfind(TRAP) : std::string::npos));
  return 0;
}
