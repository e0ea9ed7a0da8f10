"""What every machine of the tests keeps: it runs a batch of lines on a
weekday with the run's files and the options it offers, and gives back the
files, the screen or output, and the ERRORLEVELs. A machine says which
options it offers (OFFERS, or offered() where they depend on its set-up); a
case says which it needs (NEEDS on its class, or per row). A case whose
needs a machine does not offer is left out, and says so."""

import os

# Every option a machine may offer, and what it means.
OPTIONS = {
    "runs_tavrin": "a DOS 3 or later, where TAVRIN runs rather than refuses",
    "dos_2": "a real DOS 2, which TAVRIN refuses",
    "reported_version": "programs told a DOS version of the case's choice",
    "resident": "a resident helper of ours started from the batch",
    "upper_halves": "registers with upper halves (an 80386 or later)",
    "halves_from_dos": "a shell that goes on when DOS hands back changed upper halves",
    "comspec": "COMSPEC set by the batch for one line",
    "floppy_b": "a second floppy B: of the run's own",
    "hard_disk": "drive C: a partitioned hard disk",
    "screen": "the screen dumped from video memory (SCREEN.EXE)",
    "config_sys": "lines of the run's own in CONFIG.SYS",
    "serial_none": "a machine without a serial port",
    "own_chkdsk": "the DOS's own CHKDSK on its floppy",
    "reloads_shell": "a shell that reloads itself through COMSPEC after every program",
    "floppy_of_own": "a boot floppy that no sum names, checked by what it reports",
    "boot_stand_in": "a stand-in for the emulator or its floppy, for the boot rule itself",
    "dosbox": "DOSBox's own commands and files (ver set, imgmount, TICKS, Z:)",
}

# How a skip that the offers rule makes begins: the runner lets it pass.
LEFT_OUT = "left out"

# What the CHKDSK stand-in batch writes and logs; an EXE stand-in
# (CHKSTUB.EXE) writes the same line.
CHKDSK_BATCH = b"@ECHO OFF\r\nECHO CHKDSK stub ran\r\nECHO ran>>C:\\CHKDSK.LOG\r\n"
CHKDSK_RAN = b"CHKDSK stub ran\r\n"

# The file that a batch's first line makes on machines without a debug
# console: the boot rule's mark that the batch has begun.
BATCH_STARTED = "BATCH.MRK"


def timeouts(machine):
    """How long a run of the machine (DOSBOX, REAL_DOS, DOSBOX_X) may take
    to the end of its batch, and to its first line: TAVRIN_<MACHINE>_TIMEOUT
    and TAVRIN_<MACHINE>_START_TIMEOUT, 60 and 30 s unless set."""
    return (int(os.environ.get(f"TAVRIN_{machine}_TIMEOUT", "60")),
            int(os.environ.get(f"TAVRIN_{machine}_START_TIMEOUT", "30")))


class Machine:
    """The declared part of a machine: its name and what it offers."""

    NAME = "machine"
    OFFERS = frozenset()
    # What its shell writes to standard output before a child's output.
    before_child = b""

    @classmethod
    def offered(cls):
        unknown = set(cls.OFFERS) - set(OPTIONS)
        assert not unknown, f"{cls.NAME} offers unknown options {unknown}"
        return frozenset(cls.OFFERS)

    @classmethod
    def name(cls):
        return cls.NAME

    @classmethod
    def monochrome(cls):
        """Whether its display is a monochrome one, which TAVRIN shows no
        colour on."""
        return False


def left_out(machine, needs):
    """Why a case that needs these options is left out on the machine (a
    class), or None when the machine offers them all."""
    unknown = set(needs) - set(OPTIONS)
    assert not unknown, f"unknown options {unknown}"
    missing = sorted(set(needs) - machine.offered())
    if not missing:
        return None
    return f"{LEFT_OUT} on {machine.name()}: it needs " + "; ".join(OPTIONS[m] for m in missing)


def needs_met(test, needs=()):
    """Skips the test (or its subTest) when its machine lacks a need; the
    class's NEEDS are needed too."""
    why = left_out(test.Machine, {*getattr(test, "NEEDS", ()), *needs})
    if why:
        test.skipTest(why)
