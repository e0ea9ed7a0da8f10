"""The real DOS kernels of machines/real_dos.py booted on DOSBox-X's 8086
with a CGA card, for the tests: the emulators package's DOSBox-X, run by
node through dosbox_x_session.js, mounts a copy of the kernel's boot floppy
as A: and of the hard disk that its QEMU machine gives as C:, and boots A:
with its BOOT command. DOSBox-X's own DOS is gone then: the kernel runs the
batch with its own shell, on the 8086. A run is judged by the files it
leaves on C:, read back with mtools, as under QEMU.

Its facts: DOSBox-X's BIOS clock starts on a day of its own (24 July
1998), so the batch sets the test's day with DATE and TIME, and a boot on
which the DOS then tells another date fails, saying so; CONFIG.SYS, which
runs before the batch, gets the day from a program of ours. The batch's marks
leave through the first serial port, which DOSBox-X writes to a file of
the session's (serial1=file), read as the batch runs: the first shows that
the batch began, one before each TAVRIN line which of them last started,
and the last that the batch ended; each tells the DOS's date and whether
the CPU shifts as an 8086. DOSBox-X runs in turbo mode, as fast as the host
lets it rather than in step with the host's clock: the emulated PC's ticks
count as ever, and TAVRIN's pause of 27 of them takes a small part of its
1.5 s."""

import base64
import datetime
import os
import re
import tempfile
import time
from typing import NamedTuple

from machines import real_dos
from machines.boots import DidNotStart
from machines.build import built
from machines.dosbox_x import run_job
from machines.real_dos import (BATCH_STARTED, KERNELS, MARK_EXTRA_PARAGRAPHS, TAVRIN_LINE,
                                RealDosMachine, kernel, small_exe)
from tavrin_files import DATES

# The serial port's file, and the marks that end the batch and follow its
# DATE and TIME.
MARKS = "MARKS.TXT"
BATCH_ENDED = "end"
DAY_SET = "day"
# Far from midnight, which a batch must not cross: DOS would turn the day.
NOON = "12:00:00"
NOON_HOURS = 12

# The BIOS's logo without its pause of a second. (Without the shell's
# banner too, startbanner=false, the emulator crashed at its start in one
# session of ten.)
CONFIG = """[dosbox]
machine=cga
fastbioslogo=true
[cpu]
cputype={cpu}
turbo=true
[serial]
serial1=file file:{marks}
[autoexec]
imgmount a A.IMG -t floppy
imgmount c HD.IMG
boot a:
"""


def today_exe(date):
    """TODAY.EXE, which sets the date and noon as DATE and TIME do, for
    CONFIG.SYS's INSTALL=, which runs before the batch:
      mov cx,year / mov dx,month*256+day / mov ah,2Bh / int 21h
      mov cx,12*256 / xor dx,dx / mov ah,2Dh / int 21h / mov ax,4C00h / int 21h"""
    code = bytes([0xB9, *date.year.to_bytes(2, "little"), 0xBA, date.day, date.month,
                  0xB4, 0x2B, 0xCD, 0x21, 0xB9, 0x00, NOON_HOURS, 0x31, 0xD2, 0xB4, 0x2D,
                  0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21])
    return small_exe(code, MARK_EXTRA_PARAGRAPHS)


# The tests' days (1 Monday to 7 Sunday) as DATE sets them.
DECEMBER = {day: datetime.date.fromisoformat(DATES[day].split()[0]) for day in DATES}
# The same days of the week in January 2026.
JANUARY = {day: datetime.date(2026, 1, 4 + day) for day in DATES}


class On8086(NamedTuple):
    """What differs for a kernel on DOSBox-X's 8086."""

    # The date that DATE is given for each of the tests' days.
    dates: dict = DECEMBER


KERNELS_ON_8086 = {
    "freedos": On8086(),
    "edrdos": On8086(),
    # After DATE with a December date its DOS tells another (2026-03-23
    # or 2026-07-23 after DATE 12-24-2026, as the date before was), and
    # DOSBox-X logs "CMOS:Tried to write invalid month value 24": its DOS
    # BIOS writes the emulated clock a value that the clock refuses.
    # January's dates take. TAVRIN refuses a DOS 2 before it reads the date.
    "msdos2": On8086(dates=JANUARY),
}

# What a kernel's machine offers under QEMU but not here: the upper halves
# of a 386's registers, a PC without a serial port, and a floppy B:, which
# DOSBox-X has only with a disk in it (with none, DOS gets "unknown
# command" from the BIOS rather than "general failure", and SvarCOM asks
# what to do). The boot rule's stand-in is a floppy here.
NOT_ON_8086 = frozenset({"upper_halves", "halves_from_dos", "serial_none", "floppy_b"})

# What DOSBox-X's shell writes in colour.
ESCAPES = re.compile(r"\x1b\[[0-9;]*m")


class Mark(NamedTuple):
    """A line of the serial port's file: the batch's name for the mark,
    the DOS's date (its weekday 0 for Sunday), and a byte of 1 shifted left
    by 33, which an 8086 shifts out."""

    name: str
    weekday: int
    date: datetime.date
    shifted: int


def marks_in(text):
    """The marks of the serial port's file, its complete lines."""
    marks = []
    for line in text.split("\n")[:-1]:
        # INSTALL= in CONFIG.SYS gives its program's tail in capitals.
        *name, weekday, year, month, day, shifted = line.lower().split()
        date = datetime.date(int(year), int(month), int(day))
        marks.append(Mark(" ".join(name), int(weekday), date, int(shifted)))
    return marks


def wrong_marks(marks, dates):
    """What the marks show wrong of the machine: a CPU that shifts as no
    8086 does, or a day that the batch's DATE did not make, the day of the
    week as a calendar counts it (0 for Sunday); [] when nothing is."""
    wrong = [f"the CPU is no 8086: at the mark {mark.name!r} a byte of 1 shifted left by 33 "
             f"came to {mark.shifted}, as on the 80186 and later, which shift by the count "
             f"modulo 32" for mark in marks if mark.shifted != 0][:1]
    for mark in marks:
        if mark.name.startswith(DAY_SET):
            wanted = dates[int(mark.name[len(DAY_SET):])]
            if (mark.date, mark.weekday) != (wanted, wanted.isoweekday() % 7):
                wrong.append(f"the date did not take: after DATE {wanted:%m-%d-%Y} the DOS "
                             f"tells {mark.date}, day {mark.weekday} of the week, not {wanted}, "
                             f"day {wanted.isoweekday() % 7}")
    return wrong


def modules():
    """The emulators package that the tests installed, as CTest names it."""
    return os.environ.get("TAVRIN_DOSBOX_X_MODULES", "")


def available(booted=None, floppy=None):
    """Why a kernel (the tests' own unless named) cannot be booted on the
    8086 here, or None when it can."""
    booted = booted or kernel()
    if booted not in KERNELS_ON_8086:
        return f"{booted} is not booted on DOSBox-X's 8086"
    missing = real_dos.floppy_missing(booted, floppy)
    if missing:
        return missing
    if not os.path.isdir(os.path.join(modules(), "emulators")):
        return f"the emulators package is not installed in {modules()!r} (dosbox_x_install)"
    return None


class RealDos8086Machine(RealDosMachine):
    """A folder that is drive C: of DOSBox-X's 8086 booting the kernel, as
    RealDosMachine is of QEMU's PC."""

    @classmethod
    def name(cls):
        return f"{kernel()} on DOSBox-X's 8086"

    @classmethod
    def offered(cls):
        return KERNELS[kernel()].offers - NOT_ON_8086

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE", booted=None, floppy=None):
        super().__init__(test, tavrin_at, booted, floppy)
        self.on_8086 = KERNELS_ON_8086[self.kernel]
        self.title = f"{self.kernel} on DOSBox-X's 8086"
        # DOSBox-X's CPU: another only for the check that the marks tell it.
        self.cpu = "8086"

    def make_floppy_b(self, files, write_protected=False, fill=False):
        raise AssertionError(f"{self.title} has no floppy B: of the run's own")

    def run(self, commands, day=1, version=None, qemu_options=(), config=()):
        """As RealDosMachine's; lines of the run's own in CONFIG.SYS, which
        runs before the batch, come after INSTALL= lines that make the day
        there already."""
        if config:
            assert "config_sys" in self.offered(), f"{self.title} takes no lines in CONFIG.SYS"
            self.on_floppy_a["TODAY.EXE"] = today_exe(self.on_8086.dates[day])
            config = ["INSTALL=A:\\TODAY.EXE", f"INSTALL={self._mark(f'{DAY_SET}{day}')}",
                      *config]
        super().run(commands, day, version, qemu_options, config)

    def _mark(self, name):
        return f"{self.facts.program.format('MARK.EXE')} {name}"

    def day_lines(self, day):
        """The batch lines that make today the day: DATE and TIME, and a
        mark of what the DOS then tells."""
        return [f"DATE {self.on_8086.dates[day]:%m-%d-%Y}", f"TIME {NOON}",
                self._mark(f"{DAY_SET}{day}")]

    def _day_lines(self, day):
        return self.day_lines(day)

    def _last_line(self):
        return self._mark(BATCH_ENDED)

    def _programs_on_a(self):
        with open(built("SERMARK.EXE"), "rb") as f:
            return {"MARK.EXE": f.read()}

    def _boot(self, batch, commands, day, config, qemu_options):
        assert not qemu_options, f"{self.title} takes no options of QEMU's"
        floppy_a, disk = self._disks(batch, config)
        picture = tempfile.NamedTemporaryFile(prefix=f"tavrin-{self.kernel}-8086-screen-",
                                              suffix=".ppm", dir=self.pictures, delete=False).name
        # The session writes the disks back where they are.
        job = {"conf": CONFIG.format(cpu=self.cpu, marks=MARKS), "files": {},
               "paths": {"A.IMG": floppy_a, "HD.IMG": disk}, "marks": MARKS,
               "started": BATCH_STARTED, "done": BATCH_ENDED, "seconds": self.timeout,
               "startSeconds": self.start_timeout, "picture": picture}
        start = time.monotonic()
        try:
            result = run_job(self.title, job, self.timeout)
        finally:
            self.elapsed = time.monotonic() - start
            kept = os.path.getsize(picture) > 0
            if not kept:
                os.remove(picture)
        shown = f"the screen, kept as {picture}" if kept else "no picture of the screen"
        back = {name: base64.b64decode(data) for name, data in result["files"].items()}
        marks = marks_in(back.get(MARKS, b"").decode("ascii", "replace"))
        if not result["started"]:
            said = ESCAPES.sub("", result["stdout"]).strip()[-300:]
            raise DidNotStart(f"no batch within {self.start_timeout} s; {shown}; DOSBox-X said: "
                              f"{said}")
        if not result["finished"]:
            lines = [commands[int(mark.name[len(TAVRIN_LINE):])] for mark in marks
                     if mark.name.startswith(TAVRIN_LINE)]
            started = (f"the last TAVRIN line started: {lines[-1]}" if lines
                       else "no TAVRIN line had started")
            raise AssertionError(f"{self.title}: the batch did not reach its end within "
                                 f"{self.timeout} s ({started}): {commands}; {shown}")
        wrong = wrong_marks(marks, self.on_8086.dates)
        assert not wrong, f"{self.title}: " + "; ".join(wrong)
