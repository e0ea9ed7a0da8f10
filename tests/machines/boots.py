"""The one rule for booting an emulated machine in the tests, whatever the
machine: a boot that never reached its batch failed in the machine's own
start-up, before any program under test ran, and is tried once more from
fresh copies of its disks; a boot that reached its batch is never tried
again, and whatever went wrong after that fails the test at once."""

import sys
import time

POLL_SECONDS = 0.05


class DidNotStart(Exception):
    """The machine stopped or hung before the first line of its batch; the
    text says what it showed."""


def wait_for_batch(process, started, start_timeout, shown):
    """Waits until started() says that the machine's batch has begun; the
    process ending first, or start_timeout seconds passing, raises
    DidNotStart with what shown() gives of the machine."""
    begun = time.monotonic()
    while not started():
        if process.poll() is not None:
            failure = f"ended with {process.returncode} before the batch"
        elif time.monotonic() - begun > start_timeout:
            failure = f"no batch within {start_timeout} s"
        else:
            time.sleep(POLL_SECONDS)
            continue
        raise DidNotStart("; ".join(filter(None, [failure, shown()])))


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
