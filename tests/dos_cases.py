"""Cases that mean the same on every DOS: each test class here runs on every
machine (tests/machines) that offers what its NEEDS name, through a test
module that names the machine in Machine; a row that needs more says so and
is left out where the machine lacks it. The machines of a test boot side by
side."""

import os
import unittest

import tavrin_files
from machines.batch import (ERRORLEVELS, as_shown, errorlevel_lines, files_of, run_tavrin,
                            side_by_side, status_of)
from machines.build import built, fresh
from machines.contract import CHKDSK_RAN, left_out, needs_met
from tavrin_files import HELP_LINE_COUNT, SETTINGS_FILE_PROGRAM, created_with, lines, with_settings

# TAVRIN's texts as TAVRIN.EXE writes them.
TRAP = tavrin_files.TRAP.encode()
BANNER = lines(tavrin_files.BANNER)
# The refusal of a DOS before 3.0.
REFUSAL = lines(tavrin_files.NEEDS)
FIRST_RUN = lines(*tavrin_files.FIRST_RUN)


class Case:
    """What every case class needs: a machine on which TAVRIN runs. A case
    class says what more it needs in NEEDS."""

    NEEDS = {"runs_tavrin"}

    def setUp(self):
        super().setUp()
        needs_met(self)


class Paths(Case):
    CASES = [
        # tail, interval, last day, today, status, checks, output, 200 and
        # 204 after
        ("", "3", "1", 1, "0", 0,
         b"Already CHKDSKed for today. 3 more days for CHKDSK (Thursday).\r\n" + BANNER,
         ("3", "1")),
        ("O", "3", "1", 3, "0", 1, b"CHKDSK stub ran\r\n1 more day for CHKDSK (Thursday).\r\n"
         + BANNER, ("3", "3")),
        ("", "3", "6", 2, "0", 1, b"CHKDSK stub ran\r\n", ("3", "2")),
        ("", "3", "6", 7, "0", 0, b"2 more days for CHKDSK (Tuesday).\r\n" + BANNER, ("3", "6")),
        ("5", "3", "6", 5, "0", 0,
         b"The interval for CHKDSK has been set for 5 days.\r\nThank you for using TAVRIN.\r\n",
         ("5", "5")),
        ("8", "3", "6", 5, "1", 0,
         b"The command line parameter you used is illegal.\r\n"
         b"The maximum frequency is 7 days and you entered a higher number.\r\n"
         b"Your request has been ignored.\r\nThank you for using TAVRIN.\r\n", ("3", "6")),
        ("X", "3", "6", 5, "1", 0,
         b"The command line parameter you used is illegal.\r\n"
         b"You entered an illegal character.  Only numbers from 1 to 7 are\r\n"
         b"useful to TAVRIN.\r\nThank you for using TAVRIN.\r\n", ("3", "6")),
    ]

    def test_each_path(self):
        def run(case):
            tail, interval, last, today, *_ = case
            m = self.Machine(self)
            m.write("TAVRIN.EXE", with_settings(fresh(), p200=interval, p204=last))
            return m, run_tavrin(m, tail, day=today)

        for case, (m, result) in zip(self.CASES, side_by_side(run, self.CASES)):
            tail, interval, last, today, status, checks, out, (p200, p204) = case
            with self.subTest(tail=tail, interval=interval, last=last, today=today):
                self.assertEqual(result, (status, as_shown(m, out)))
                self.assertEqual(m.checks(), checks)
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200=p200, p204=p204))

    def test_first_run_and_help(self):
        m = self.Machine(self)
        m.run(["TAVRIN > OUT1.TXT", "TAVRIN ? > OUT2.TXT", *ERRORLEVELS], day=4)
        self.assertEqual(m.read("OUT1.TXT"), FIRST_RUN)
        help_text = m.read("OUT2.TXT")
        self.assertTrue(help_text.startswith(b"The syntax for TAVRIN is:\r\n"), help_text)
        self.assertEqual(help_text.count(b"\r\n"), HELP_LINE_COUNT)
        self.assertNotIn(b"\n", help_text.replace(b"\r\n", b""))
        self.assertEqual(status_of(m), "0")
        self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="4"))
        self.assertEqual(m.checks(), 0)


class UpperHalves(Case):
    """TAVRIN.EXE is 32-bit code in real mode, and the BIOS and DOS keep only
    the 16-bit registers. With HALVES resident, which changes the upper
    halves of the general registers after every BIOS call (B), or after
    every DOS call too (D), each path still ends as it should. One boot for
    each, every path in its own directory, all on a Thursday (4), its text
    on the screen through the video BIOS as at a real start of the machine."""

    NEEDS = {"runs_tavrin", "resident", "upper_halves"}
    DAY = 4
    MODES = ["B", "D"]
    # What a mode needs beyond the class's: with D, a shell that goes on.
    MODE_NEEDS = {"B": set(), "D": {"halves_from_dos"}}
    CASES = [
        # tail, interval, last day, status, checks, 200 and 204 after
        ("?", "3", "2", "0", 0, ("3", "2")),
        ("", None, None, "0", 0, ("3", "4")),
        ("", "3", "2", "0", 0, ("3", "2")),
        ("", "3", "1", "0", 1, ("3", "4")),
        ("", "5", "6", "0", 1, ("5", "4")),
        ("O", "3", "2", "0", 1, ("3", "4")),
        ("5", "3", "2", "0", 0, ("5", "4")),
        ("8", "3", "2", "1", 0, ("3", "2")),
        ("X", "3", "2", "1", 0, ("3", "2")),
    ]

    def test_every_path_with_the_upper_halves_changed(self):
        def boot(mode):
            m = self.Machine(self, tavrin_at=None)
            m.put(built("HALVES.EXE"), "HALVES.EXE")
            lines = [f"HALVES {mode}"]
            for n, (tail, interval, last, *_) in enumerate(self.CASES):
                settings = fresh() if interval is None else with_settings(fresh(), p200=interval,
                                                                          p204=last)
                m.write(f"P{n}\\TAVRIN.EXE", settings)
                lines += [f"ECHO path {n}>>C:\\CHKDSK.LOG", f"C:\\P{n}\\TAVRIN {tail}",
                          *errorlevel_lines(n, f"C:\\P{n}\\STATUS.TXT")]
            m.run([*lines, "ECHO went on>C:\\ON.TXT"], day=self.DAY)
            return m

        modes = [mode for mode in self.MODES if not left_out(self.Machine, self.MODE_NEEDS[mode])]
        booted = dict(zip(modes, side_by_side(boot, modes)))
        for mode in self.MODES:
            with self.subTest(mode=mode):
                needs_met(self, self.MODE_NEEDS[mode])
                m = booted[mode]
                self.assertTrue(m.exists("ON.TXT"), "the batch did not go on")
                log = m.read("CHKDSK.LOG").split(b"path ")[1:]
                for n, (tail, _, _, status, checks, (p200, p204)) in enumerate(self.CASES):
                    with self.subTest(tail=tail, path=n):
                        self.assertEqual(m.read(f"P{n}\\STATUS.TXT").strip().decode(), status)
                        self.assertEqual(log[n].count(b"ran"), checks, log[n])
                        self.assertEqual(m.read(f"P{n}\\TAVRIN.EXE"),
                                         with_settings(fresh(), p200=p200, p204=p204))


def dos_2(machine):
    """The batch lines that make the machine a DOS 2.11."""
    return machine.report_dos_version(2, 11)


def dos_1(machine):
    """The batch lines that make the machine a DOS 1 to TAVRIN: it knows
    neither AH=30h nor AH=4Ch, and a call of either returns with AL = 0."""
    machine.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
    return ["C:\\FAKEDOS 1"]


class OldDos(Case):
    """A DOS that TAVRIN does not run on, or that gives it no usable program
    path: one line, and nothing created. A machine that can make more such
    systems adds its rows."""

    CASES = [
        # what the machine is made, by the batch lines that a function of
        # it gives; status; output; what the row needs of the machine
        ("DOS 2.11", dos_2, "2", REFUSAL, {"reported_version"}),
        # A program that INT 20h ends leaves the code 0.
        ("DOS 1", dos_1, "0", REFUSAL, {"resident"}),
    ]

    def test_an_old_system_gets_one_line_and_nothing_is_created(self):
        # The program on the PATH, the current directory elsewhere, where a
        # stray settings file would land.
        def boot(case):
            _, made, *_ = case
            m = self.Machine(self, tavrin_at="UTIL\\TAVRIN.EXE")
            m.write("WORK\\KEEP.TXT", b"kept")
            lines = made(m)
            before = files_of(m)
            m.run([*lines, "SET PATH=C:\\UTIL", "CD WORK", "TAVRIN > C:\\OUT.TXT", "CD \\",
                   *ERRORLEVELS], day=4)
            return m, before

        cases = [case for case in self.CASES if not left_out(self.Machine, case[4])]
        booted = dict(zip((case[0] for case in cases), side_by_side(boot, cases)))
        for system, _, status, out, needs in self.CASES:
            with self.subTest(system=system):
                needs_met(self, needs)
                m, before = booted[system]
                self.assertEqual((status_of(m), m.read("OUT.TXT")), (status, out))
                self.assertEqual(files_of(m), before, "a file was created or changed")


class CommandInterpreter(Case):
    NEEDS = {"runs_tavrin", "comspec"}

    def test_an_interpreter_that_cannot_be_loaded_leaves_the_check_due(self):
        # COMSPEC names a file that is not there: DOS's "file not found",
        # and no check recorded that did not run, with and without a wrap.
        cases = [("3", "1", 4), ("3", "6", 2)]

        def boot(case):
            interval, last, today = case
            m = self.Machine(self)
            m.write("TAVRIN.EXE", with_settings(fresh(), p200=interval, p204=last))
            m.run([*m.with_comspec("C:\\NONE.COM", "C:\\TAVRIN > OUT.TXT"), *ERRORLEVELS],
                  day=today)
            return m

        for (interval, last, today), m in zip(cases, side_by_side(boot, cases)):
            with self.subTest(last=last, today=today):
                self.assertEqual(m.read("OUT.TXT"), TRAP + b" 2    0 \r\n")
                self.assertEqual(status_of(m), "2")
                self.assertEqual(m.checks(), 0)
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200=interval, p204=last))


class Screen(Case):
    NEEDS = {"runs_tavrin", "screen"}

    def attributes_of(self, rows, text):
        for chars, attributes in rows:
            at = chars.find(text)
            if at >= 0:
                return set(attributes[at:at + len(text)])
        self.fail(f"{text!r} is not on the screen")

    # The video BIOS's own attribute bytes: light red 0Ch and green 02h for
    # the help, the weekday's number for the countdown (Thursday 4). On a
    # monochrome display no colour is set: each stays white on black, 07h,
    # as CLS left it.
    COLOURS = [(b"The syntax for TAVRIN is:", 0x0C), (b"When you start using TAVRIN", 0x02),
               (b"more days for CHKDSK", 0x04)]
    PLAIN = 0x07

    def test_help_and_weekday_colours(self):
        m = self.Machine(self)
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="4"))
        m.run(["CLS", "TAVRIN ?", "TAVRIN", "SCREEN"], day=4)
        rows = m.screen()
        for text, colour in self.COLOURS:
            with self.subTest(text=text):
                shown = self.PLAIN if self.Machine.monochrome() else colour
                self.assertEqual(self.attributes_of(rows, text), {shown})
        usage = [chars for chars, _ in rows if b"TAVRIN [n] [O]" in chars][0]
        self.assertEqual(usage.index(b"TAVRIN [n] [O]"), 19)


class Places(Case):
    def test_program_found_on_path_in_a_subdirectory(self):
        m = self.Machine(self, tavrin_at="UTIL\\TAVRIN.EXE")
        m.write("UTIL\\TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["SET PATH=C:\\UTIL;C:\\", "MD WORK", "CD WORK", "TAVRIN > C:\\OUT.TXT", "CD \\"],
              day=4)
        self.assertEqual(m.read("OUT.TXT"), as_shown(m, CHKDSK_RAN))
        self.assertEqual(m.read("UTIL\\TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="4"))
        self.assertFalse(m.exists("WORK\\TAVRIN.EXE"))

    def test_renamed_copy_creates_its_settings_file_whole(self):
        # A leftover of a run cut short while it made the file is made anew.
        for leftover in [None, b"left by a run cut short" * 10]:
            with self.subTest(leftover=leftover is not None):
                m = self.Machine(self, tavrin_at="DOS\\CD.EXE")
                if leftover:
                    m.write("DOS\\TAVRIN.$$$", leftover)
                m.run(["C:\\DOS\\CD > C:\\OUT.TXT"], day=2)
                self.assertEqual(m.read("OUT.TXT"), FIRST_RUN)
                self.assertEqual(m.read("DOS\\CD.EXE"), fresh())
                self.assertEqual(m.read("DOS\\TAVRIN.EXE"), created_with(p200="3", p204="2"))
                self.assertEqual(sorted(os.listdir(m.path("DOS"))), ["CD.EXE", "TAVRIN.EXE"])

    def test_a_settings_file_started_by_mistake_returns_to_the_batch_file(self):
        # A renamed copy in C:\DOS creates C:\DOS\TAVRIN.EXE; a later TAVRIN
        # line finds that file first on the PATH, and DOS starts it.
        m = self.Machine(self, tavrin_at="DOS\\CD.EXE")
        m.run(["C:\\DOS\\CD > NUL", "SET PATH=C:\\DOS;C:\\", "TAVRIN > OUT.TXT", *ERRORLEVELS,
               "ECHO went on>C:\\ON.TXT"], day=2)
        self.assertEqual(m.read("OUT.TXT"), b"This file holds TAVRIN's settings.\r\n")
        self.assertEqual(status_of(m), "2")
        self.assertTrue(m.exists("ON.TXT"))
        self.assertTrue(m.read("DOS\\TAVRIN.EXE").startswith(SETTINGS_FILE_PROGRAM))


class Memory(Case):
    NEEDS = {"runs_tavrin", "resident"}

    # TAVRIN's own block and its environment take about 10.5 KiB of the
    # hole; below 20 KiB the contents do not fit into what is left of it.
    HOLES_KIB = [11, 14, 21]
    # What TAVRIN's own blocks may hold while CHKDSK runs.
    HELD_LIMIT = 12 * 1024

    def test_memory_held_while_chkdsk_runs(self):
        # The free-memory helper stands in for CHKDSK, started by TAVRIN
        # through the command interpreter: TAVRIN's own blocks, its program
        # and its environment, hold at most HELD_LIMIT, whichever room the
        # shell gives the environment (DOSBox-X's about 1 KiB more than its
        # variables); the contents' block has been given back. What the
        # interpreter holds is the benchmark's.
        m = self.Machine(self)
        for stand_in in ["CHKDSK.BAT", "CHKDSK.EXE"]:
            if m.exists(stand_in):
                os.remove(m.path(stand_in))
        m.put(built("FREEMEM.EXE"), "CHKDSK.EXE")
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["TAVRIN O > NUL"], day=3)
        _, held_by_tavrin = [int(x) for x in m.read("FREE.TXT").split()]
        self.assertLessEqual(held_by_tavrin, self.HELD_LIMIT)
        # Its program's block, at the least, is TAVRIN's.
        self.assertGreater(held_by_tavrin, len(fresh()))

    def test_loaded_into_a_hole_below_a_resident_block(self):
        def run(kib):
            m = self.Machine(self)
            m.put(built("HOLE.EXE"), "HOLE.EXE")
            m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
            m.run([f"HOLE {kib}", "TAVRIN ? > HELP.TXT", "TAVRIN > OUT.TXT", *ERRORLEVELS],
                  day=4)
            return m

        for kib, m in zip(self.HOLES_KIB, side_by_side(run, self.HOLES_KIB)):
            with self.subTest(kib=kib):
                self.assertEqual(status_of(m), "0")
                self.assertEqual(m.read("HELP.TXT").count(b"\r\n"), HELP_LINE_COUNT)
                self.assertEqual(m.read("OUT.TXT"), as_shown(m, CHKDSK_RAN))
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="4"))


def suites(machine, module):
    """A test class of each case class here, on the machine, for a test
    module that holds no cases of its own: {name: class}."""
    found = {}
    for name, case in list(globals().items()):
        if isinstance(case, type) and issubclass(case, Case) and case is not Case:
            found[name] = type(name, (case, unittest.TestCase),
                               {"Machine": machine, "__module__": module})
    return found
