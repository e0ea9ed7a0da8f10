"""The one rule for booting an emulated machine in the tests, whatever the
machine: a boot that never reached its batch failed in the machine's own
start-up, before any program under test ran, and is tried once more from
fresh copies of its disks; a boot that reached its batch is never tried
again, and whatever went wrong after that fails the test at once."""

import sys


class DidNotStart(Exception):
    """The machine stopped or hung before the first line of its batch; the
    text says what it showed."""


def boot(machine, attempt, log=None):
    """attempt() boots the machine named machine once, from fresh copies of
    its disks, and gives its result; it raises DidNotStart when the batch
    was never reached. The retry is said in one line on log (standard
    error); a second such failure fails the test."""
    try:
        return attempt()
    except DidNotStart as failure:
        shown = " | ".join(line.strip() for line in str(failure).splitlines() if line.strip())
        print(f"{machine}: the machine did not start ({shown}); booting it once more "
              f"from fresh copies of its disks", file=log or sys.stderr, flush=True)
    try:
        return attempt()
    except DidNotStart as failure:
        raise AssertionError(f"{machine}: the machine did not start, twice ({failure})") from None
