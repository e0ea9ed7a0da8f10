// The countdown line: days left and the weekday of the next check.
#include "run/countdown.h"

#include "scenario.h"

namespace {

// Passes fixed days and intervals straight to CountdownReport and compares the whole transcript
// with the expected line followed by the banner. Days count from 1 for Monday to 7 for Sunday. A
// case's line carries its own line end, so one written without it expects the banner to follow on
// the same line.
struct Countdown {
  int today;
  int lastCheckDay;
  int interval;
  ReportEntry entry;
  int wrappedDueDay;
  std::string line;  // the line before the banner
};

void PrintTo(const Countdown& c, std::ostream* out) {
  *out << c.line;
}

class CountdownLines : public Scenario, public ::testing::WithParamInterface<Countdown> {};

TEST_P(CountdownLines, PrintsDaysLeftWeekdayAndBanner) {
  const Countdown& c = GetParam();
  CountdownReport(c.today, c.lastCheckDay, c.interval, c.entry, c.wrappedDueDay);
  EXPECT_EQ(Fake().transcript, c.line + "CHKDSK is monitored by TAVRIN.\n");
  EXPECT_TRUE(Fake().files.empty());
}

using enum ReportEntry;
// The count is the last check day plus the interval less today: 6 + 3 - 1 gives 8, and the due day
// 9 wraps to 2, Tuesday. A count of zero or below, as in 1 + 3 - 5, leaves just the weekday in
// brackets.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CountdownLines,
    ::testing::Values(
        Countdown{1, 1, 3, NOT_DUE_PLAIN, 0,
                  "Already CHKDSKed for today. 3 more days for CHKDSK (Thursday).\n"},
        Countdown{3, 1, 3, NOT_DUE_PLAIN, 0, "1 more day for CHKDSK (Thursday).\n"},
        Countdown{6, 6, 3, NOT_DUE_WRAPPED, 2, "3 more days for CHKDSK (Tuesday).\n"},
        Countdown{3, 6, 3, NOT_DUE_WRAPPED, 2, "6 more days for CHKDSK (Tuesday).\n"},
        Countdown{5, 1, 3, NOT_DUE_PLAIN, 0, "(Thursday).\n"},
        Countdown{4, 1, 3, AFTER_OVERRIDE, 0, "(Thursday).\n"},
        Countdown{1, 6, 3, AFTER_OVERRIDE, 0, "8 more days for CHKDSK (Tuesday).\n"},
        Countdown{1, 7, 7, AFTER_OVERRIDE, 0, "13 more days for CHKDSK (Sunday).\n"},
        Countdown{4, 4, 3, AFTER_OVERRIDE, 0, "3 more days for CHKDSK (Sunday).\n"},
        // Only digits 8 and 9 reach past two weeks: no weekday, the banner goes on the line.
        Countdown{1, 9, 9, AFTER_OVERRIDE, 0, "17 more days for CHKDSK "}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
