// The help screen: its text, its two colour blocks, and that it touches no setting.
#include "scenario.h"

namespace {

// Runs the program with the help tails and compares the transcript with two fixed blocks, joined
// with colour marks on a colour screen and without them on a monochrome one. The settings file
// must come through unchanged, or, when it was missing, hold nothing but its opening program. The
// blank before the line end after "also" is part of the expected text.
const std::string FIRST_BLOCK =
    "The syntax for TAVRIN is:\n"
    "\n"
    "                   TAVRIN [n] [O]\n"
    "\n"
    "Where n = interval (in days) for running CHKDSK.\n"
    "The 'O' option is to Override the set frequency and run CHKDSK.\n"
    "This is needed in case you did not boot up on the appointed day.\n"
    "\n"
    "TAVRIN will dutifully monitor the CHKDSK interval if you simply\n"
    "replace 'CHKDSK' in your AUTOEXEC.BAT with 'TAVRIN'.  It will also \n"
    "prevent CHKDSK being executed more than once per day should you reboot.\n";
// Opens with an empty line, which is written after the switch to the second colour.
const std::string SECOND_BLOCK =
    "\n"
    "When you start using TAVRIN, it needs to be initialized.  Be sure\n"
    "to copy TAVRIN.EXE to a directory in your path, such as UTIL, DOS or your\n"
    "root directory.  Then type TAVRIN [n] on the DOS command line (& [ENTER]).\n"
    "If you do not specify an interval, TAVRIN will initialize itself with an\n"
    "interval of 3 days.  If you try a number larger than 7 you'll also get 3.\n"
    "CHKDSK is a utility of Microsoft Corporation, the maker of MS-DOS.\n";

TEST_F(Scenario, HelpInLightRedOnBlackThenGreen) {
  for (const char* tail : {"/", "?", "  ?  "}) {
    ResetFake();
    SetSettings(3, 1);
    const std::string before = SettingsFile();
    EXPECT_EQ(Run(tail), 0);
    EXPECT_EQ(Fake().transcript, "{12,0}" + FIRST_BLOCK + "{2}" + SECOND_BLOCK) << tail;
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_TRUE(Fake().paused);
    // Help never asks for the weekday, which the normal run needs.
    EXPECT_EQ(Fake().dateQueries, 0);
  }
}

TEST_F(Scenario, HelpOnMonochromeHasSameLinesAndNoColour) {
  Fake().monochrome = true;
  Run("?");
  EXPECT_EQ(Fake().transcript, FIRST_BLOCK + SECOND_BLOCK);
}

// Only the program that says what the file is, and no setting.
TEST_F(Scenario, HelpCreatesAMissingSettingsFileWithoutSettings) {
  Run("/");
  EXPECT_EQ(Fake().opened, std::vector<std::string>{SETTINGS_PATH});
  EXPECT_EQ(SettingsFile(), CREATED_FILE_START);
}

TEST_F(Scenario, HelpLinesFitAnEightyColumnScreen) {
  // Without colour the transcript holds no marks, which would otherwise count towards a line's
  // width.
  Fake().monochrome = true;
  Run("?");
  std::size_t longest = 0;
  std::size_t lines = 0;
  const std::string& shown = Fake().transcript;
  // Measures up to each line end and leaves the line end out. The longest line is the one that
  // starts with "root directory".
  for (std::size_t start = 0, end; (end = shown.find('\n', start)) != std::string::npos;
       start = end + 1) {
    longest = std::max(longest, end - start);
    ++lines;
  }
  EXPECT_EQ(lines, 18u);
  EXPECT_EQ(longest, 74u);
}

}  // namespace
