#include "cli/help.h"

#include "run/console.h"

namespace {

constexpr int USAGE_COLUMN = 20;

}  // namespace

void HelpScreen(bool colourEnabled) {
  SetColour(colourEnabled, LIGHT_RED, BLACK);
  WriteLine("The syntax for TAVRIN is:");
  WriteLine("");
  Indent(USAGE_COLUMN);
  WriteLine("TAVRIN [n] [O]");
  WriteLine("");
  WriteLine("Where n = interval (in days) for running CHKDSK.");
  WriteLine("The 'O' option is to Override the set frequency and run CHKDSK.");
  WriteLine("This is needed in case you did not boot up on the appointed day.");
  WriteLine("");
  WriteLine("TAVRIN will dutifully monitor the CHKDSK interval if you simply");
  WriteLine("replace 'CHKDSK' in your AUTOEXEC.BAT with 'TAVRIN'.  It will also ");
  WriteLine("prevent CHKDSK being executed more than once per day should you reboot.");

  SetColour(colourEnabled, GREEN);
  WriteLine("");
  WriteLine("When you start using TAVRIN, it needs to be initialized.  Be sure");
  WriteLine("to copy TAVRIN.EXE to a directory in your path, such as UTIL, DOS or your");
  WriteLine("root directory.  Then type TAVRIN [n] on the DOS command line (& [ENTER]).");
  WriteLine("If you do not specify an interval, TAVRIN will initialize itself with an");
  WriteLine("interval of 3 days.  If you try a number larger than 7 you'll also get 3.");
  WriteLine("CHKDSK is a utility of Microsoft Corporation, the maker of MS-DOS.");
}
