"""End-to-end tests of the real TAVRIN.EXE on a real DOS kernel booted on
DOSBox-X's 8086 with a CGA card (machines/real_dos_8086.py), one of the
kernels of test_real_dos.py (TAVRIN_REAL_DOS): its cases and those shared
with every DOS machine, each class whose NEEDS the kernel's machine offers
there. A boot costs more here than a run, and the batch sets the day: the
classes below run more of their rows in one boot."""

import io
import unittest

import test_real_dos
from dos_cases import Case
from machines import real_dos_8086
from machines.batch import ERRORLEVELS, as_shown, errorlevel_lines, side_by_side
from machines.build import fresh
from machines.real_dos_8086 import RealDos8086Machine
from tavrin_files import with_settings


def setUpModule():
    missing = real_dos_8086.available()
    if missing:
        raise unittest.SkipTest(missing)


CASES = test_real_dos.suites(RealDos8086Machine, __name__)
globals().update(CASES)


class Paths(CASES["Paths"]):
    def test_each_path(self):
        # Each row in a directory of its own, on the day of its own, CHKDSK
        # found on the PATH; the stand-in's log marked before each row.
        m = self.Machine(self)
        lines = ["SET PATH=C:\\"]
        for n, (tail, interval, last, today, *_) in enumerate(self.CASES):
            m.write(f"P{n}\\TAVRIN.EXE", with_settings(fresh(), p200=interval, p204=last))
            lines += [f"CD \\P{n}", *m.day_lines(today), f"ECHO path {n}>>C:\\CHKDSK.LOG",
                      f"TAVRIN {tail} > OUT.TXT", *errorlevel_lines(n, f"C:\\P{n}\\STATUS.TXT")]
        m.run([*lines, "CD \\"], day=self.CASES[0][3])
        log = m.read("CHKDSK.LOG").split(b"path ")[1:]
        for n, case in enumerate(self.CASES):
            tail, interval, last, today, status, checks, out, (p200, p204) = case
            with self.subTest(tail=tail, interval=interval, last=last, today=today):
                self.assertEqual((m.read(f"P{n}\\STATUS.TXT").strip().decode(),
                                  m.read(f"P{n}\\OUT.TXT")), (status, as_shown(m, out)))
                self.assertEqual(log[n].count(b"ran"), checks, log[n])
                self.assertEqual(m.read(f"P{n}\\TAVRIN.EXE"),
                                 with_settings(fresh(), p200=p200, p204=p204))


class Dos2Refusal(CASES["Dos2Refusal"]):
    # Every command line in the one boot of each place.
    TAILS_A_BOOT = len(CASES["Dos2Refusal"].TAILS)


class BootChecks(Case, unittest.TestCase):
    """What every boot checks by its marks, where it fails: a date that
    did not take, which is MS-DOS 2.00's with December's dates, and a CPU
    that is no 8086, which DOSBox-X's 80186 is. The batch runs no TAVRIN;
    TAVRIN refuses a DOS 2 before it reads the date anyway."""

    Machine = RealDos8086Machine
    NEEDS = {"dos_2"}

    CASES = [
        # the dates that DATE is given, DOSBox-X's CPU, what the failure says
        (real_dos_8086.DECEMBER, "8086", "the date did not take: after DATE 12-24-2026 the DOS"),
        (real_dos_8086.JANUARY, "80186", "the CPU is no 8086"),
    ]

    def test_a_boot_fails_on_a_date_that_did_not_take_and_on_another_cpu(self):
        def boot(case):
            dates, cpu, _ = case
            m = self.Machine(self)
            m.on_8086 = m.on_8086._replace(dates=dates)
            m.cpu = cpu
            try:
                m.run(["ECHO went on>C:\\ON.TXT"], day=4)
            except AssertionError as error:
                return str(error)
            return None

        for (_, _, said), failure in zip(self.CASES, side_by_side(boot, self.CASES)):
            with self.subTest(said=said):
                self.assertIsNotNone(failure, "the boot passed")
                self.assertIn(said, failure)


class FloppyThatFails(RealDos8086Machine):
    """A machine whose floppy A: has a boot sector of zeros, which hangs
    before the batch, at its first boot or never; boots counts them."""

    def __init__(self, test, fails):
        super().__init__(test)
        self.fails, self.boots = fails, 0

    def _disks(self, batch, config):
        floppy_a, disk = super()._disks(batch, config)
        self.boots += 1
        if self.fails == "first" and self.boots == 1:
            with open(floppy_a, "r+b") as f:
                f.write(bytes(512))
        return floppy_a, disk


class StartFailures(Case, unittest.TestCase):
    """The boot rule on this machine (machines/boots.py): a boot that never
    reached its batch is tried once more, from fresh copies of its disks;
    one that reached it never."""

    Machine = RealDos8086Machine
    NEEDS = {"runs_tavrin", "boot_stand_in"}

    CASES = [
        # which boot's floppy fails; TAVRIN.COM on C:, which COMMAND starts
        # before TAVRIN.EXE (a program that hangs), or none; the retries,
        # the boots, and what the failure says, None for a pass, with the
        # text it must also hold
        ("first", None, 1, 2, None, None),
        ("none", b"\xEB\xFE", 0, 1, "the batch did not reach its end within",
         "the last TAVRIN line started: TAVRIN > OUT.TXT"),
    ]

    def test_only_a_boot_that_never_reached_its_batch_is_tried_again(self):
        def boot(case):
            fails, program, *_ = case
            m = FloppyThatFails(self, fails)
            m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
            if program:
                m.write("TAVRIN.COM", program)
            # A boot reaches its batch in under 0.2 s on an idle machine.
            m.start_timeout, m.timeout = 3, 4
            m.log = io.StringIO()
            try:
                m.run(["TAVRIN > OUT.TXT", *ERRORLEVELS], day=1)
            except AssertionError as error:
                return m, str(error)
            return m, None

        for case, (m, failure) in zip(self.CASES, side_by_side(boot, self.CASES)):
            fails, _, retries, boots, said, also_said = case
            with self.subTest(fails=fails):
                test_real_dos.assert_boot_rule(self, m, m.boots, failure, retries, boots, said,
                                               also_said)
