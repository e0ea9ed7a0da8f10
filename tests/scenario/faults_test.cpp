// Every platform operation of every main path made to fail in turn: the run
// must end in the error trap at once, keep the writes made before the failure
// and nothing else, and leave a check whose launch failed still due.
#include <algorithm>

#include "scenario.h"

namespace {

// Runs a path once without a fault to learn its operations, then reruns it with the fault at
// operation 1, 2 and so on, and compares what is left with the clean run. RunPath resets the
// machine and returns a copy of the results, so two runs can be held side by side. Apply rebuilds
// the file from the writes that got through, and SignOffOperations gives the stretch where the
// trap must report location 200 instead of 0.
constexpr int FAULT_CODE = 28;
const std::string TRAP_MESSAGE =
    "There has been an error.  Please notify author of these numbers: ";

struct PathSetup {
  const char* name;
  // A negative interval stands for no settings file at all.
  int interval;
  int lastCheckDay;
  int today;
  std::string tail;
};

void PrintTo(const PathSetup& c, std::ostream* out) {
  *out << c.name;
}

struct Outcome {
  int status;
  std::string transcript;
  std::vector<FakeWrite> writes;
  std::string settings;
  std::size_t launches;
  bool paused;
  std::vector<std::string> operationLog;
  bool created;
};

// A failAt of 0 means no fault. The results must be copied out, as the next call's reset wipes the
// machine.
Outcome RunPath(const PathSetup& setup, int failAt, bool failPersists) {
  ResetFake();
  if (setup.interval >= 0)
    Fake().files[SETTINGS_PATH] = SettingsBytes(setup.interval, setup.lastCheckDay);
  // The fake numbers Sunday 0, the tests 7.
  Fake().dayOfWeek = setup.today % 7;
  Fake().commandTail = setup.tail;
  Fake().failAt = failAt;
  Fake().failPersists = failPersists;
  Fake().failCode = FAULT_CODE;
  int status = RunOnFake();
  FakeMachine& m = Fake();
  // Indexing the map yields an empty string when the file was never created, so a missing file
  // compares as empty.
  return {status,   m.transcript,   m.writes,          m.files[SETTINGS_PATH], m.launches.size(),
          m.paused, m.operationLog, !m.created.empty()};
}

// Replays writes in order over the starting bytes. A write past the end first grows the string
// with zero bytes, because replace throws when its offset lies beyond the end: one byte at offset
// 203 makes an empty file 204 long.
std::string Apply(std::string bytes, const std::vector<FakeWrite>& writes) {
  for (const FakeWrite& write : writes) {
    if (bytes.size() < write.offset + write.bytes.size()) {
      bytes.resize(write.offset + write.bytes.size(), '\0');
    }
    bytes.replace(write.offset, write.bytes.size(), write.bytes);
  }
  return bytes;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The operations, counted from 1, from the writing of the interval command's
// sign-off line up to the flush that shows it: the trap numbers them 200.
std::pair<int, int> SignOffOperations(const std::vector<std::string>& log) {
  auto first = std::find(log.begin(), log.end(), "ConsoleWrite:Thank you for using TAVRIN.");
  // An empty range: no operation number is both at least 0 and at most -1.
  if (first == log.end()) return {0, -1};
  auto flush = std::find(first, log.end(), "ConsoleFlush");
  // Log indexes count from 0 and fault points from 1, hence the additions: a line logged at index
  // 9 is operation 10.
  return {static_cast<int>(first - log.begin()) + 1, static_cast<int>(flush - log.begin()) + 1};
}

class FaultCountdown : public ::testing::TestWithParam<PathSetup> {};

TEST_P(FaultCountdown, EveryFailureEndsInTheTrapAndKeepsEarlierWrites) {
  const PathSetup& setup = GetParam();
  const Outcome clean = RunPath(setup, 0, false);
  const std::string old =
      setup.interval >= 0 ? SettingsBytes(setup.interval, setup.lastCheckDay) : "";
  const bool isInterval = StartsWith(clean.transcript, "The interval for");
  const auto [signOffFirst, signOffLast] = SignOffOperations(clean.operationLog);
  const int operations = static_cast<int>(clean.operationLog.size());

  for (bool persists : {false, true}) {
    for (int failAt = 1; failAt <= operations; ++failAt) {
      SCOPED_TRACE(std::string(persists ? "persistent" : "single") + " failure at operation " +
                   std::to_string(failAt));
      const Outcome failed = RunPath(setup, failAt, persists);

      EXPECT_EQ(failed.status, 2);
      EXPECT_FALSE(failed.paused);
      EXPECT_LE(failed.launches, clean.launches);
      // Must stop the test when it fails, since std::equal below takes no end for the clean run's
      // writes and would read past them.
      ASSERT_LE(failed.writes.size(), clean.writes.size());
      EXPECT_TRUE(std::equal(failed.writes.begin(), failed.writes.end(), clean.writes.begin()));
      // A missing file is created whole at its open, or not at all.
      EXPECT_EQ(failed.settings, Apply(failed.created ? CREATED_FILE_START : old, failed.writes));
      // The day may be recorded only after CHKDSK was launched, so with the launch lost the old
      // digit must still stand.
      if (clean.launches == 1 && failed.launches == 0 && setup.lastCheckDay > 0) {
        EXPECT_EQ(failed.settings.at(203), old.at(203)) << "a failed launch recorded the day";
      }

      if (persists) {
        // The trap's own writes fail too and are ignored: nothing more appears.
        EXPECT_TRUE(StartsWith(clean.transcript, failed.transcript));
        continue;
      }
      const std::size_t trapAt = failed.transcript.find(TRAP_MESSAGE);
      ASSERT_NE(trapAt, std::string::npos);
      const std::string before = failed.transcript.substr(0, trapAt);
      EXPECT_TRUE(StartsWith(clean.transcript, before));
      // The refused path prints the same sign-off line but expects location 0, which is why
      // isInterval is needed as well.
      const bool inSignOff = isInterval && failAt >= signOffFirst && failAt <= signOffLast;
      const std::string location = inSignOff ? " 200 \n" : " 0 \n";
      std::string numbers = failed.transcript.substr(trapAt + TRAP_MESSAGE.size());
      EXPECT_TRUE(StartsWith(numbers, " 28 ")) << numbers;
      ASSERT_GE(numbers.size(), location.size());
      EXPECT_EQ(numbers.substr(numbers.size() - location.size()), location);
      // Past the code's four characters nothing but blanks may come before the location. How many
      // depends on the column, so the digit is found from the end: with nine characters and a
      // location part of four, it stands at 9 - 4 + 1 = 6.
      EXPECT_EQ(numbers.find_first_not_of(' ', 4), numbers.size() - location.size() + 1);
    }
  }
  // A fault point one past the last operation is never reached, so the run must match the clean
  // one; a difference would mean that the loop above missed operations.
  const Outcome beyond = RunPath(setup, operations + 1, true);
  EXPECT_EQ(beyond.status, clean.status);
  EXPECT_EQ(beyond.transcript, clean.transcript);
}

// The tail "1.25000" covers offsets 199 to 205, so today's digit is written over its fifth
// character, and a fault can fall between the two writes.
INSTANTIATE_TEST_SUITE_P(
    MainPaths, FaultCountdown,
    ::testing::Values(PathSetup{"FirstRunNoFile", -1, 0, 4, ""},
                      PathSetup{"NoDayRecorded", 3, 0, 4, ""}, PathSetup{"Override", 3, 1, 3, "O"},
                      PathSetup{"WrapDue", 3, 6, 2, ""}, PathSetup{"WrapNotDue", 3, 6, 7, ""},
                      PathSetup{"NoWrapDue", 3, 1, 4, ""}, PathSetup{"NoWrapNotDue", 3, 1, 1, ""},
                      PathSetup{"IntervalOne", 3, 1, 2, "1"},
                      PathSetup{"IntervalFive", 3, 1, 2, "5"},
                      PathSetup{"IntervalTailPast204", 3, 1, 2, "1.25000"},
                      PathSetup{"Refused", 3, 1, 2, "8"}, PathSetup{"Help", 3, 1, 2, "?"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
