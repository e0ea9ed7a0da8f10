#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <string_view>

#include "platform/clock.h"
#include "platform/command.h"
#include "platform/console.h"
#include "platform/date.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "run/driver.h"

namespace {

FakeMachine machine;
std::vector<std::string> handles;  // a handle is an index into the names of opened files
std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> buffers;

struct ProgramEnded {
  int status;
};

// True when the fault countdown makes this operation fail; the failure has
// then been reported, and the operation must do nothing.
bool FaultHits() {
  int seen = ++machine.fallibleOperations;
  bool hits = machine.failAt > 0 &&
              (seen == machine.failAt || (machine.failPersists && seen > machine.failAt));
  if (hits) PlatformFailed(machine.failCode);
  return hits;
}

}  // namespace

FakeMachine& Fake() {
  return machine;
}

void ResetFake() {
  machine = FakeMachine{};
  handles.clear();
  buffers.clear();
}

int RunOnFake() {
  try {
    RunTavrin();
  } catch (const ProgramEnded& ended) {
    machine.exitStatus = ended.status;
  }
  return machine.exitStatus;
}

void ConsoleWrite(std::string_view text) {
  if (FaultHits()) return;
  machine.transcript += text;
  machine.column += static_cast<int>(text.size());
}

void ConsoleEndLine() {
  if (FaultHits()) return;
  machine.transcript += '\n';
  machine.column = 1;
}

int ConsoleColumn() {
  return machine.column;
}

bool DisplayIsMonochrome() {
  return machine.monochrome;
}

void ConsoleSetForeground(int foreground) {
  if (FaultHits()) return;
  machine.transcript.append("{").append(std::to_string(foreground)).append("}");
}

void ConsoleSetColours(int foreground, int background) {
  if (FaultHits()) return;
  machine.transcript.append("{").append(std::to_string(foreground)).append(",");
  machine.transcript.append(std::to_string(background)).append("}");
}

int SystemDayOfWeek() {
  ++machine.dateQueries;
  return machine.dayOfWeek;
}

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name) {
  if (FaultHits()) return -1;
  std::string path = std::string(directory) + separator + std::string(name);
  machine.opened.push_back(path);
  if (auto error = machine.openErrors.find(path); error != machine.openErrors.end()) {
    PlatformFailed(error->second);
    return -1;
  }
  machine.files.try_emplace(path);
  handles.push_back(path);
  return static_cast<FileHandle>(handles.size() - 1);
}

std::uint32_t FileLength(FileHandle file) {
  if (FaultHits()) return 0;
  return static_cast<std::uint32_t>(machine.files.at(handles.at(file)).size());
}

std::size_t ReadFile(FileHandle file, char* buffer, std::size_t count) {
  if (FaultHits()) return 0;
  return machine.files.at(handles.at(file)).copy(buffer, count);
}

void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes) {
  if (FaultHits()) return;
  machine.writes.push_back({offset, std::string(bytes)});
  std::string& contents = machine.files.at(handles.at(file));
  // A file that grows past its end is filled with zero bytes, as on POSIX.
  if (contents.size() < offset + bytes.size()) contents.resize(offset + bytes.size(), '\0');
  contents.replace(offset, bytes.size(), bytes);
}

void CloseFile(FileHandle file) {
  if (FaultHits()) return;
  handles.at(file);
  ++machine.closes;
}

char* ReserveContentsBuffer(std::size_t size) {
  if (FaultHits()) return nullptr;
  // Exactly the size asked for, so that a read past it is caught by AddressSanitizer.
  buffers.emplace_back(std::make_unique<char[]>(size), size);
  return buffers.back().first.get();
}

void ReleaseContentsBuffer() {
  if (FaultHits()) return;
  // Spoilt, so that a later read of the contents shows in the tests.
  for (const auto& [buffer, size] : buffers) std::fill(buffer.get(), buffer.get() + size, '\xA5');
}

void RunCommandLine(std::string_view commandLine) {
  if (FaultHits()) return;
  machine.launches.push_back({std::string(commandLine), machine.files});
}

std::string_view CommandTail() {
  return machine.commandTail;
}
std::string_view ProgramPath() {
  return machine.programPath;
}
char PathSeparator() {
  return machine.separator;
}

void EndProgram(int status) {
  throw ProgramEnded{status};
}

void WaitElapsed(std::uint32_t milliseconds) {
  machine.paused = true;
  machine.pauseMilliseconds = milliseconds;
}
