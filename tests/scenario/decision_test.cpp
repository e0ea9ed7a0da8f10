// The normal run: which branch each stored day, interval and weekday take.
#include "scenario.h"

namespace {

// Sets up a stored interval, a last check day and a weekday, runs the program on the fake machine,
// and checks the launch, the recorded day and the transcript together. Positions count from 1, so
// the interval digit at 200 and the day digit at 204 are offsets 199 and 203 in the file's bytes.
// A "{n}" in a transcript is a colour mark, and on these runs its number is today's.
const std::string BANNER = "CHKDSK is monitored by TAVRIN.\n";

struct Branch {
  const char* name;
  int interval;
  int lastCheckDay;
  int today;
  const char* tail;
  bool launches;
  // Compared just when the case launches; the others leave it 0.
  char lastDayAtLaunch;  // what position 204 held while CHKDSK ran
  char lastDayAfter;
  std::string transcript;
};

void PrintTo(const Branch& c, std::ostream* out) {
  *out << c.name;
}

class DecisionBranches : public Scenario, public ::testing::WithParamInterface<Branch> {};

TEST_P(DecisionBranches, LaunchRecordAndReport) {
  const Branch& branch = GetParam();
  SetSettings(branch.interval, branch.lastCheckDay);
  SetToday(branch.today);

  EXPECT_EQ(Run(branch.tail), 0);

  EXPECT_EQ(Fake().transcript, branch.transcript);
  // Must stop the test on a mismatch, because the checks below index the first launch.
  ASSERT_EQ(Fake().launches.size(), branch.launches ? 1u : 0u);
  if (branch.launches) {
    EXPECT_EQ(Fake().launches[0].commandLine, "CHKDSK");
    EXPECT_EQ(Fake().launches[0].filesAtLaunch.at(SETTINGS_PATH).at(203), branch.lastDayAtLaunch);
    EXPECT_EQ(Fake().launches[0].buffersHeld, 0) << "CHKDSK ran while the contents held memory";
  }
  EXPECT_EQ(At(204), branch.lastDayAfter);
  EXPECT_EQ(SettingsFile().size(), 512u);
  EXPECT_TRUE(Fake().paused);
}

// The due day is the last check day plus the interval, less 7 when past 7: 6 + 3 is 9, so Tuesday,
// day 2, is due and Sunday, day 7, is 2 days early. Interval 7 from Wednesday comes back to 3, the
// stored day itself, so a run on that day launches again. Digit 9 from Monday gives 10, again day
// 3.
INSTANTIATE_TEST_SUITE_P(
    SixBranches, DecisionBranches,
    ::testing::Values(
        Branch{"NoDayRecorded", 3, 0, 4, "", false, 0, '4', "{4}"},
        Branch{"NoDayRecordedIgnoresOverride", 3, 0, 4, "O", false, 0, '4', "{4}"},
        Branch{"Override", 3, 1, 3, "O", true, '1', '3',
               "{3}1 more day for CHKDSK (Thursday).\n" + BANNER},
        Branch{"OverrideLowerCase", 3, 1, 4, "o", true, '1', '4', "{4}(Thursday).\n" + BANNER},
        Branch{"WrapDue", 3, 6, 2, "", true, '6', '2', "{2}"},
        Branch{"WrapNotDue", 3, 6, 7, "", false, 0, '6',
               "{7}2 more days for CHKDSK (Tuesday).\n" + BANNER},
        // Launched before today is recorded, so a failed launch leaves the check due.
        Branch{"NoWrapDue", 3, 1, 4, "", true, '1', '4', "{4}"},
        Branch{"NoWrapNotDueSameDay", 3, 1, 1, "", false, 0, '1',
               "{1}Already CHKDSKed for today. 3 more days for CHKDSK (Thursday).\n" + BANNER},
        Branch{"MissedDueDayWaitsAWeek", 3, 1, 5, "", false, 0, '1', "{5}(Thursday).\n" + BANNER},
        Branch{"IntervalSevenDueEveryRunOfItsDay", 7, 3, 3, "", true, '3', '3', "{3}"},
        Branch{"IntervalSevenOtherDay", 7, 3, 4, "", false, 0, '3',
               "{4}6 more days for CHKDSK (Wednesday).\n" + BANNER},
        Branch{"DigitNineTakenAsNine", 9, 1, 3, "", true, '1', '3', "{3}"},
        Branch{"SundayIsSevenNotZero", 3, 4, 7, "", true, '4', '7', "{7}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenario, FreshFileGetsDefaultAndTodayButNoCheck) {
  for (const char* tail : {"", "O"}) {
    // The first pass leaves a settings file behind; without the reset the second tail would not
    // start from a missing one.
    ResetFake();
    SetToday(4);
    EXPECT_EQ(Run(tail), 0);
    EXPECT_EQ(Fake().transcript,
              "TAVRIN has been set for its default 3 day frequency.\n"
              "It also assumes CHKDSK has been run for today.  If not, type: TAVRIN O\n"
              "Be sure to add TAVRIN to AUTOEXEC.BAT for automatic monitoring.\n"
              "{4}");
    EXPECT_TRUE(Fake().launches.empty());
    // The expected file ends at the day digit, offset 203, which is why it is sized to 204; zero
    // bytes stand wherever neither the opening program nor a digit was written.
    std::string expected = CREATED_FILE_START;
    expected.resize(204, '\0');
    expected[199] = '3';
    expected[203] = '4';
    EXPECT_EQ(SettingsFile(), expected) << "tail " << tail;
  }
}

TEST_F(Scenario, MissingIntervalWithStoredDayRunsOnWithIntervalZero) {
  // The default 3 counts from the next run; this one has a due day equal to the stored day.
  SetSettings(0, 5);
  SetToday(5);
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Fake().launches.size(), 1u);
  EXPECT_EQ(At(200), '3');
  EXPECT_EQ(At(204), '5');
  EXPECT_NE(Fake().transcript.find("default 3 day frequency.\n"), std::string::npos);
}

// Both runs share one machine: the first launches on day 4 and records it, so the second finds
// today stored and counts 4 + 3 = 7, Sunday. The transcript gathers the output of both.
TEST_F(Scenario, OneCheckPerDayDespiteReboots) {
  SetSettings(3, 1);
  SetToday(4);
  Run("");
  Run("");
  EXPECT_EQ(Fake().launches.size(), 1u);
  EXPECT_EQ(Fake().transcript,
            "{4}{4}Already CHKDSKed for today. 3 more days for CHKDSK (Sunday).\n" + BANNER);
}

TEST_F(Scenario, AfterOverrideNextRunCountsFromTheOverrideDay) {
  SetSettings(3, 1);
  SetToday(3);
  Run("O");
  // Drops the override run's output, so that what follows is the second run's alone. Its Saturday
  // is 3 + 3 = 6; the old stored day 1 would have given Thursday.
  Fake().transcript.clear();
  Run("");
  EXPECT_EQ(Fake().transcript,
            "{3}Already CHKDSKed for today. 3 more days for CHKDSK (Saturday).\n" + BANNER);
}

TEST_F(Scenario, MonochromeChangesNoColour) {
  Fake().monochrome = true;
  SetSettings(3, 1);
  SetToday(2);
  Run("");
  EXPECT_EQ(Fake().transcript, "2 more days for CHKDSK (Thursday).\n" + BANNER);
}

}  // namespace
