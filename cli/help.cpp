/*
 * Prints the usage text as three string constants, setting the colours before the first and the
 * foreground again before the last. Line ends are part of the strings, so their order and spacing
 * make up the screen layout.
 */
#include "cli/help.h"

#include <string_view>

#include "print/forms.h"

namespace {

constexpr int USAGE_COLUMN = 20;

constexpr std::string_view SYNTAX = "The syntax for TAVRIN is:\n\n";
constexpr std::string_view USAGE_AND_OPTIONS =
    "TAVRIN [n] [O]\n"
    "\n"
    "Where n = interval (in days) for running CHKDSK.\n"
    "The 'O' option is to Override the set frequency and run CHKDSK.\n"
    "This is needed in case you did not boot up on the appointed day.\n"
    "\n"
    "TAVRIN will dutifully monitor the CHKDSK interval if you simply\n"
    "replace 'CHKDSK' in your AUTOEXEC.BAT with 'TAVRIN'.  It will also \n"
    "prevent CHKDSK being executed more than once per day should you reboot.\n";
// The default of 3 and the limit of 7 are plain text here, so a change to the limits in
// cli/interval.cpp must be repeated by hand.
constexpr std::string_view GETTING_STARTED =
    "\n"
    "When you start using TAVRIN, it needs to be initialized.  Be sure\n"
    "to copy TAVRIN.EXE to a directory in your path, such as UTIL, DOS or your\n"
    "root directory.  Then type TAVRIN [n] on the DOS command line (& [ENTER]).\n"
    "If you do not specify an interval, TAVRIN will initialize itself with an\n"
    "interval of 3 days.  If you try a number larger than 7 you'll also get 3.\n"
    "CHKDSK is a utility of Microsoft Corporation, the maker of MS-DOS.\n";

}  // namespace

void HelpScreen(bool colourEnabled) {
  SetColour(colourEnabled, LIGHT_RED, BLACK);
  WriteLines(SYNTAX);
  // Applies to the line "TAVRIN [n] [O]" alone, since the text's own line ends return to column 1.
  Indent(USAGE_COLUMN);
  WriteLines(USAGE_AND_OPTIONS);
  SetColour(colourEnabled, GREEN);
  WriteLines(GETTING_STARTED);
}
