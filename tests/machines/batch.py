"""The batch lines and the scheduling that the cases share on every DOS
machine: ERRORLEVELs into a file, one run of TAVRIN, the run's files, and
machines booted side by side."""

import os
from concurrent.futures import ThreadPoolExecutor

from machines.contract import CHKDSK_RAN


def errorlevel_lines(run="", status="C:\\STATUS.TXT"):
    """Lines that append the ERRORLEVEL to the file status: one GOTO for
    each, since a shell may send the echo of a nested IF with a redirection
    elsewhere; labels of their own for each run of a batch, as GOTO takes
    the first label of a name."""
    return [f"IF ERRORLEVEL 2 GOTO two{run}", f"IF ERRORLEVEL 1 GOTO one{run}",
            f"ECHO 0>>{status}", f"GOTO done{run}", f":two{run}", f"ECHO 2>>{status}",
            f"GOTO done{run}", f":one{run}", f"ECHO 1>>{status}", f":done{run}"]


ERRORLEVELS = errorlevel_lines()


def run_tavrin(machine, tail="", day=1, program="TAVRIN", **kwargs):
    """One run with its output in OUT.TXT and its exit status in STATUS.TXT."""
    machine.run([f"{program} {tail} > OUT.TXT", *ERRORLEVELS], day=day, **kwargs)
    return status_of(machine), machine.read("OUT.TXT")


def status_of(machine):
    return machine.read("STATUS.TXT").strip().decode()


def as_shown(machine, out):
    """Output as the machine's shell leaves it: what the shell writes before
    a child's output comes before the CHKDSK stand-in's."""
    return out.replace(CHKDSK_RAN, machine.before_child + CHKDSK_RAN)


# The run's own files, which files_of leaves out.
RUN_FILES = ("RUN.CONF", "OUT.TXT", "STATUS.TXT", "FAKEDOS.TXT", "CHKDSK.LOG")


def files_of(machine):
    """Every file below the machine's folder but the run's own, with its bytes."""
    found = {}
    for folder, _, names in os.walk(machine.folder):
        for name in names:
            path = os.path.join(folder, name)
            if name not in RUN_FILES:
                with open(path, "rb") as f:
                    found[os.path.relpath(path, machine.folder)] = f.read()
    return found


# How many emulators a suite runs at once: what ctest was told it takes.
def emulators_at_once():
    return int(os.environ.get("TAVRIN_EMULATORS_AT_ONCE") or os.cpu_count() or 1)


def side_by_side(work, cases):
    """work(case) for each case, the machines booting side by side, as many
    at once as the suite may; the results in the order of the cases."""
    with ThreadPoolExecutor(max_workers=max(1, min(len(cases), emulators_at_once()))) as pool:
        return list(pool.map(work, cases))
