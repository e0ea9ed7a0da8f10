// An in-memory machine for scenario tests: it records what the program asked
// of it and can make any operation that may fail fail, by countdown.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FakeLaunch {
  std::string commandLine;
  std::map<std::string, std::string> filesAtLaunch;
  int buffersHeld;  // contents buffers not yet given back when it ran
};

struct FakeWrite {
  std::uint32_t offset;
  std::string bytes;
  bool operator==(const FakeWrite&) const = default;
};

struct FakeRead {
  std::uint32_t offset;
  std::size_t count;
  bool operator==(const FakeRead&) const = default;
};

struct FakeMachine {
  // What the program finds.
  std::string commandTail;
  std::string programPath = "C:\\UTIL\\TAVRIN.EXE";
  char separator = '\\';
  int dayOfWeek = 1;  // 0 = Sunday
  bool monochrome = false;
  std::map<std::string, std::string> files;  // full name: bytes
  std::map<std::string, int> openErrors;     // full name: error code of its open

  // Fault countdown: the failAt-th operation that can fail fails with
  // failCode, and with failPersists every later one too. 0 arms nothing.
  int failAt = 0;
  bool failPersists = false;
  int failCode = 5;
  int fallibleOperations = 0;
  // The fallible operations in the order they were asked for, one name each;
  // a console write also gives its text: "ConsoleWrite:text".
  std::vector<std::string> operationLog;

  // What the program did. The console transcript holds "\n" for each line end
  // and "{f}" or "{f,b}" for each colour change.
  std::string transcript;
  int column = 1;
  std::vector<FakeLaunch> launches;
  std::vector<FakeWrite> writes;
  std::vector<FakeRead> reads;
  std::vector<std::size_t> buffersReserved;  // the size of each
  int buffersHeld = 0;
  std::vector<std::string> opened;
  std::vector<std::string> created;  // each holding what the open was given
  int closes = 0;
  int dateQueries = 0;
  bool paused = false;
  std::uint32_t pauseMilliseconds = 0;
  int exitStatus = -1;
};

// The machine the fake platform serves; fresh after ResetFake.
FakeMachine& Fake();
void ResetFake();
// Runs the program on the fake machine to its end; gives the exit status.
int RunOnFake();
