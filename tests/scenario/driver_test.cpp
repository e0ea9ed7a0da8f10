// Dispatch on the command tail, the common exit and the error trap.
#include "cli/command_tail.h"
#include "scenario.h"

namespace {

// Runs a table of command tails and tells from the transcript, the launches, the status and the
// pause which path was taken. The checks compare a symptom with the expected path in both
// directions, so a path's mark must also be absent when another path is expected. Separate tests
// cover the trimming of the tail and a settings file that fails to open.
enum class Path { HELP, NORMAL, OVERRIDE, INTERVAL, REFUSED };

struct Dispatch {
  std::string tail;
  Path path;
};

void PrintTo(const Dispatch& c, std::ostream* out) {
  *out << c.tail.substr(0, 20);
}

class DispatchTable : public Scenario, public ::testing::WithParamInterface<Dispatch> {};

// Monday, interval 3 and last check on Wednesday: only the override runs CHKDSK.
TEST_P(DispatchTable, TakesExactlyOnePath) {
  const Dispatch& dispatch = GetParam();
  SetSettings(3, 3);
  SetToday(1);
  const int status = Run(dispatch.tail);
  const std::string& out = Fake().transcript;

  EXPECT_EQ(out.rfind("{12,0}The syntax", 0) == 0, dispatch.path == Path::HELP);
  // The normal and override paths both start with Monday's colour mark; the launch count below
  // tells them apart.
  EXPECT_EQ(out.rfind("{1}", 0) == 0,
            dispatch.path == Path::NORMAL || dispatch.path == Path::OVERRIDE);
  EXPECT_EQ(Fake().launches.size(), dispatch.path == Path::OVERRIDE ? 1u : 0u);
  EXPECT_EQ(out.rfind("The interval for CHKDSK has been set for ", 0) == 0,
            dispatch.path == Path::INTERVAL);
  EXPECT_EQ(status, dispatch.path == Path::REFUSED ? 1 : 0);
  EXPECT_EQ(Fake().paused, dispatch.path != Path::REFUSED);
  EXPECT_EQ(Fake().pauseMilliseconds, Fake().paused ? 1500u : 0u);
  // Holds for help and refused tails too: the settings file is opened and closed once whichever
  // path follows.
  EXPECT_EQ(Fake().opened.size(), 1u);
  EXPECT_EQ(Fake().closes, 1);
}

// The tail with a zero byte is built with its length, since the byte would otherwise end the
// string and leave a plain "O".
INSTANTIATE_TEST_SUITE_P(
    Tails, DispatchTable,
    ::testing::Values(
        Dispatch{"/", Path::HELP}, Dispatch{"?", Path::HELP}, Dispatch{"", Path::NORMAL},
        Dispatch{"   ", Path::NORMAL}, Dispatch{"O", Path::OVERRIDE}, Dispatch{"o", Path::OVERRIDE},
        Dispatch{" O ", Path::OVERRIDE}, Dispatch{"1", Path::INTERVAL},
        Dispatch{"4", Path::INTERVAL}, Dispatch{"7", Path::INTERVAL},
        Dispatch{"7.5", Path::INTERVAL}, Dispatch{"3 O", Path::INTERVAL},
        Dispatch{"0", Path::REFUSED}, Dispatch{"8", Path::REFUSED}, Dispatch{"-1", Path::REFUSED},
        Dispatch{"/?", Path::REFUSED}, Dispatch{"x", Path::REFUSED}, Dispatch{"O O", Path::REFUSED},
        Dispatch{"OO", Path::REFUSED}, Dispatch{"\tO", Path::OVERRIDE},
        Dispatch{"O\t", Path::OVERRIDE}, Dispatch{"\t5", Path::INTERVAL},
        Dispatch{" \t ", Path::NORMAL}, Dispatch{std::string("O\0", 2), Path::REFUSED},
        Dispatch{std::string(100000, 'O'), Path::REFUSED}),
    TailName<Dispatch>);

TEST(TrimBlanks, RemovesBlanksAndTabsAtBothEndsOnly) {
  EXPECT_EQ(TrimBlanks("  3 O  "), "3 O");
  EXPECT_EQ(TrimBlanks("    "), "");
  EXPECT_EQ(TrimBlanks("\t3\tO \t"), "3\tO");
  // Vertical tab and carriage return are not blanks here and must survive.
  EXPECT_EQ(TrimBlanks("\v3\r"), "\v3\r");
}

// Even a help request ends here, as the open comes before the dispatch. The trap shows the open's
// code 2 and location 0, and nothing was opened that would need closing.
TEST_F(Scenario, SettingsFileThatCannotBeOpenedEndsInTheTrap) {
  Fake().openErrors[SETTINGS_PATH] = 2;
  EXPECT_EQ(Run("?"), 2);
  EXPECT_EQ(Fake().transcript,
            "There has been an error.  Please notify author of these numbers:  2    0 \n");
  EXPECT_FALSE(Fake().paused);
  EXPECT_EQ(Fake().closes, 0);
}

}  // namespace
