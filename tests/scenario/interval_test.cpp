// Setting the interval from the command line, and refusing every other tail.
#include "cli/interval.h"

#include "scenario.h"

namespace {

// Runs tails that set the interval and tails that are refused, and checks the report, the status
// and the bytes of the settings file. An accepted tail is stored as typed from position 200, then
// today's digit is written at 204, over the tail's fifth character if it has one. A refused tail
// leaves the file as it was and gets its reasons before the sign-off line. Further tests call
// IntervalTest directly and follow a new interval through several days.
const std::string SIGN_OFF = "Thank you for using TAVRIN.\n";
// Expected just for the tail "1", between the report line and the sign-off.
const std::string SERVICE =
    "The service that TAVRIN will perform is to not allow CHKDSK\n"
    "to be executed more than once per day despite multiple reboots--\n"
    "thus saving reboot time.\n\n";

struct Accepted {
  std::string tail;
  std::string reportEnd;    // what follows the tail on the report line
  std::string storedAt200;  // positions 200 onward, with 204 today's digit
};

void PrintTo(const Accepted& c, std::ostream* out) {
  *out << c.tail;
}

class AcceptedTails : public Scenario, public ::testing::WithParamInterface<Accepted> {};

TEST_P(AcceptedTails, StoresTailAndTodayThenReports) {
  const Accepted& accepted = GetParam();
  // Starts without a stored interval or day, so the digits found afterwards come from this run.
  SetSettings(0, 0);
  SetToday(2);

  EXPECT_EQ(Run(accepted.tail), 0);

  EXPECT_EQ(Fake().transcript, "The interval for CHKDSK has been set for " + accepted.tail +
                                   accepted.reportEnd + SIGN_OFF);
  // Compares as many bytes from offset 199 as the case gives, zero bytes included, so a short tail
  // must leave the gap up to 204 empty.
  EXPECT_EQ(SettingsFile().substr(199, accepted.storedAt200.size()), accepted.storedAt200);
  EXPECT_TRUE(Fake().launches.empty());
  EXPECT_TRUE(Fake().paused);
}

// "3.000" ends up as "3.002" because Tuesday's 2 replaces its fifth character, and "1.25000" as
// "1.25200". The singular "day" goes with the exact tail "1"; "01" and "1.0" get "days".
// "7.99999999999999999" would round to 8 as a double, yet must be accepted. The literals are split
// before the 2 because "\02" would be read as one octal escape, and they give their length because
// of the zero bytes.
INSTANTIATE_TEST_SUITE_P(Tails, AcceptedTails,
                         ::testing::Values(Accepted{"1", " day.\n" + SERVICE,
                                                    std::string("1\0\0\0"
                                                                "2",
                                                                5)},
                                           Accepted{"7", " days.\n",
                                                    std::string("7\0\0\0"
                                                                "2",
                                                                5)},
                                           Accepted{"1.5", " days.\n",
                                                    std::string("1.5\0"
                                                                "2",
                                                                5)},
                                           Accepted{"7.5", " days.\n",
                                                    std::string("7.5\0"
                                                                "2",
                                                                5)},
                                           Accepted{"0.5", " days.\n",
                                                    std::string("0.5\0"
                                                                "2",
                                                                5)},
                                           Accepted{"01", " days.\n",
                                                    std::string("01\0\0"
                                                                "2",
                                                                5)},
                                           Accepted{"1.0", " days.\n",
                                                    std::string("1.0\0"
                                                                "2",
                                                                5)},
                                           Accepted{"3X", " days.\n",
                                                    std::string("3X\0\0"
                                                                "2",
                                                                5)},
                                           Accepted{"3 O", " days.\n",
                                                    std::string("3 O\0"
                                                                "2",
                                                                5)},
                                           Accepted{"3.000", " days.\n", "3.002"},
                                           Accepted{"1.25000", " days.\n", "1.25200"},
                                           Accepted{"7.99999999999999999", " days.\n", "7.992"},
                                           Accepted{".5", " days.\n",
                                                    std::string(".5\0\0"
                                                                "2",
                                                                5)}),
                         TailName<Accepted>);

struct Refused {
  std::string tail;
  // Empty for "-3", which is refused without a reason.
  std::string reasons;  // the lines between the first line and the sign-off line
};

void PrintTo(const Refused& c, std::ostream* out) {
  *out << c.tail.substr(0, 20);
}

// Expected for numbers of 8 and above, including "8.0" and "8.5".
const std::string MAXIMUM =
    "The maximum frequency is 7 days and you entered a higher number.\n"
    "Your request has been ignored.\n";
// Expected also for zero in its several spellings, such as "-0" and "0.000", not just for tails
// that are no number.
const std::string ILLEGAL =
    "You entered an illegal character.  Only numbers from 1 to 7 are\n"
    "useful to TAVRIN.\n";

class RefusedTails : public Scenario, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedTails, SaysWhyWritesNothingAndEndsWithoutPause) {
  const Refused& refused = GetParam();
  SetSettings(3, 1);
  const std::string before = SettingsFile();

  EXPECT_EQ(Run(refused.tail), 1);

  EXPECT_EQ(Fake().transcript,
            "The command line parameter you used is illegal.\n" + refused.reasons + SIGN_OFF);
  EXPECT_EQ(SettingsFile(), before);
  EXPECT_EQ(Fake().closes, 1);
  EXPECT_FALSE(Fake().paused);
  // The refusal comes before the weekday is asked for, as today's digit is needed only when
  // something is stored.
  EXPECT_EQ(Fake().dateQueries, 0);
}

// "/?" and "O O" look like a help request and an override but match neither exactly, so they are
// tried as an interval and fail. "+5" fails too: a leading plus is not taken as part of a number.
INSTANTIATE_TEST_SUITE_P(
    Tails, RefusedTails,
    ::testing::Values(Refused{"8", MAXIMUM}, Refused{"8.0", MAXIMUM}, Refused{"8.5", MAXIMUM},
                      Refused{"10", MAXIMUM}, Refused{"-3", ""}, Refused{"-0", ILLEGAL},
                      Refused{"0", ILLEGAL}, Refused{"0.000", ILLEGAL}, Refused{"X", ILLEGAL},
                      Refused{"O3", ILLEGAL}, Refused{"/?", ILLEGAL}, Refused{"HELP", ILLEGAL},
                      Refused{"O O", ILLEGAL}, Refused{"-", ILLEGAL}, Refused{".", ILLEGAL},
                      Refused{"+5", ILLEGAL}, Refused{"\x01\xff", ILLEGAL}),
    TailName<Refused>);

// A vertical tab is not skipped, so "\v5" fails although a 5 follows; "\t8" fails on its value and
// "\t" for want of a number.
TEST(IntervalTest, SkipsLeadingBlanksAndTabsOfTheNumber) {
  for (const char* tail : {"5", " 5", "\t5", " \t7.5"}) EXPECT_TRUE(IntervalTest(tail)) << tail;
  for (const char* tail : {"\v5", "\t8", "\t"}) EXPECT_FALSE(IntervalTest(tail)) << tail;
}

// Setting the interval must also replace the stored day. With 3 and Monday stored the due day is 1
// + 3 = 4, so days 1 to 3 pass without a check. Had Saturday, 6, been kept, 6 + 3 - 7 = 2 would
// have launched CHKDSK on Tuesday.
TEST_F(Scenario, IntervalSetOnMondayCountsFromMonday) {
  SetSettings(5, 6);
  SetToday(1);
  Run("3");
  for (int day : {1, 2, 3}) {
    SetToday(day);
    Run("");
  }
  EXPECT_TRUE(Fake().launches.empty());
  SetToday(4);
  Run("");
  EXPECT_EQ(Fake().launches.size(), 1u);
}

// The tail has 100000 characters, so the file must grow to 199 + 100000 bytes. Today's 7 replaces
// the fifth of them, an x, while the first and last stay as typed.
TEST_F(Scenario, LongTailIsStoredWholeAndTodayWins) {
  const std::string tail = "5" + std::string(99999, 'x');
  SetToday(7);
  Run(tail);
  ASSERT_EQ(SettingsFile().size(), 199 + tail.size());
  EXPECT_EQ(At(200), '5');
  EXPECT_EQ(At(204), '7');
  EXPECT_EQ(SettingsFile().back(), 'x');
}

}  // namespace
