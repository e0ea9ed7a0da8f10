/*
 * Serves the platform operations from one in-memory FakeMachine, so that a scenario can run the
 * whole program and then inspect what it did. ResetFake comes first, then the test sets up Fake(),
 * then RunOnFake runs the program. Operations that can fail pass through MayFail before they do
 * anything else, so an injected failure leaves only its log entry and count behind. The program's
 * end is an exception, thrown by EndProgram and caught in RunOnFake.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <memory>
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

// A released buffer keeps its place in the list, so later handles stay right and a late use can be
// noticed.
struct Buffer {
  std::unique_ptr<char[]> bytes;
  std::size_t size;
  bool released;
};
std::vector<Buffer> buffers;  // a buffer handle is an index into these

struct ProgramEnded {
  int status;
};

// Counts a fallible operation; fails it when the countdown says so.
void MayFail(std::string name) {
  machine.operationLog.push_back(std::move(name));
  // With failAt 3 the third operation fails and the fourth works again; with failPersists the
  // fourth and later ones fail too, even those made while handling the first failure.
  int seen = ++machine.fallibleOperations;
  if (machine.failAt > 0 &&
      (seen == machine.failAt || (machine.failPersists && seen > machine.failAt))) {
    PlatformFailed(machine.failCode);
  }
}

// An unknown handle makes at() throw; a negative one turns into a huge index and throws as well.
std::string& FileOf(FileHandle file) {
  return machine.files.at(handles.at(static_cast<std::size_t>(file)));
}

Buffer& BufferOf(BufferHandle handle) {
  return buffers.at(handle);
}

}  // namespace

FakeMachine& Fake() {
  return machine;
}

// Handles given out before the reset mean nothing afterwards, as both lists start again from 0.
void ResetFake() {
  machine = FakeMachine{};
  handles.clear();
  buffers.clear();
}

// Only the program's end is caught here; the exceptions that report misuse of a handle or buffer
// pass through to the test.
int RunOnFake() {
  try {
    RunTavrin();
  } catch (const ProgramEnded& ended) {
    machine.exitStatus = ended.status;
  }
  return machine.exitStatus;
}

void ConsoleWrite(std::string_view text) {
  MayFail("ConsoleWrite:" + std::string(text));
  machine.transcript += text;
  // From column 1, "ab\nc" gives 2, 3, 1 and then 2.
  for (char c : text) machine.column = (c == '\n' || c == '\r') ? 1 : machine.column + 1;
}

void ConsoleEndLine() {
  MayFail("ConsoleEndLine");
  machine.transcript += '\n';
  machine.column = 1;
}

void ConsoleFlush() {
  MayFail("ConsoleFlush");
}

int ConsoleColumn() {
  return machine.column;
}

bool DisplayIsMonochrome() {
  return machine.monochrome;
}

void ConsoleSetForeground(int foreground) {
  MayFail("ConsoleSetForeground");
  // Goes into the transcript only: a colour change does not move the column.
  machine.transcript.append("{").append(std::to_string(foreground)).append("}");
}

void ConsoleSetColours(int foreground, int background) {
  MayFail("ConsoleSetColours");
  machine.transcript.append("{").append(std::to_string(foreground)).append(",");
  machine.transcript.append(std::to_string(background)).append("}");
}

int SystemDayOfWeek() {
  ++machine.dateQueries;
  return machine.dayOfWeek;
}

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name,
                            std::string_view initialBytes) {
  MayFail("OpenOrCreateFile");
  std::string path = std::string(directory) + separator + std::string(name);
  machine.opened.push_back(path);
  // The attempt is already in opened by now, but a refused open creates no file and gives no
  // handle.
  if (auto error = machine.openErrors.find(path); error != machine.openErrors.end()) {
    PlatformFailed(error->second);
  }
  // try_emplace leaves an existing file's bytes alone and reports true only for a new one.
  if (machine.files.try_emplace(path, initialBytes).second) machine.created.push_back(path);
  handles.push_back(path);
  return static_cast<FileHandle>(handles.size() - 1);
}

std::uint32_t FileLength(FileHandle file) {
  MayFail("FileLength");
  return static_cast<std::uint32_t>(FileOf(file).size());
}

std::size_t ReadFileAt(FileHandle file, std::uint32_t offset, BufferHandle buffer,
                       std::size_t count) {
  MayFail("ReadFileAt");
  machine.reads.push_back({offset, count});
  Buffer& into = BufferOf(buffer);
  // Judged by the count asked for, even where the file would end sooner.
  if (count > into.size) throw std::out_of_range("read past the end of the buffer");
  const std::string& bytes = FileOf(file);
  // copy throws when it starts past the end, hence the test. A 10-byte file read at 8 for 5 bytes
  // gives 2.
  return offset < bytes.size() ? bytes.copy(into.bytes.get(), count, offset) : 0;
}

void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes) {
  MayFail("WriteFileAt");
  machine.writes.push_back({offset, std::string(bytes)});
  std::string& contents = FileOf(file);
  // A file that grows past its end is filled with zero bytes, as on POSIX.
  if (contents.size() < offset + bytes.size()) contents.resize(offset + bytes.size(), '\0');
  // There is room by now, so this overwrites without changing the length: two bytes at 6 in a
  // 4-byte file leave it 8 long.
  contents.replace(offset, bytes.size(), bytes);
}

void CloseFile(FileHandle file) {
  MayFail("CloseFile");
  // Looked up only so that an unknown handle throws.
  FileOf(file);
  ++machine.closes;
}

BufferHandle ReserveContentsBuffer(std::size_t size) {
  MayFail("ReserveContentsBuffer");
  machine.buffersReserved.push_back(size);
  ++machine.buffersHeld;
  // Exactly the size asked for, so that a read past it is caught by AddressSanitizer.
  buffers.push_back({std::make_unique<char[]>(size), size, false});
  return buffers.size() - 1;
}

char ContentsByte(BufferHandle buffer, std::size_t index) {
  Buffer& from = BufferOf(buffer);
  if (from.released) throw std::logic_error("contents read after they were given back");
  if (index >= from.size) throw std::out_of_range("contents read past their end");
  return from.bytes[index];
}

void ReleaseContentsBuffer(BufferHandle buffer) {
  MayFail("ReleaseContentsBuffer");
  Buffer& given = BufferOf(buffer);
  if (given.released) throw std::logic_error("contents given back twice");
  given.released = true;
  --machine.buffersHeld;
}

void RunCommandLine(std::string_view commandLine) {
  MayFail("RunCommandLine");
  // The files are copied as they stand, so later writes do not alter what this launch saw.
  machine.launches.push_back({std::string(commandLine), machine.files, machine.buffersHeld});
}

std::string_view CommandTail() {
  MayFail("CommandTail");
  return machine.commandTail;
}

std::string_view ProgramPath() {
  MayFail("ProgramPath");
  return machine.programPath;
}

char PathSeparator() {
  return machine.separator;
}

void EndProgram(int status) {
  // Unwinds the program's stack instead of ending the test process.
  throw ProgramEnded{status};
}

void WaitElapsed(std::uint32_t milliseconds) {
  // No time passes; the request is only noted, the latest length replacing an earlier one.
  machine.paused = true;
  machine.pauseMilliseconds = milliseconds;
}
