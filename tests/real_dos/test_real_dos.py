"""End-to-end tests of the real TAVRIN.EXE on a real DOS kernel booted under
QEMU, one of real_dos.KERNELS (TAVRIN_REAL_DOS): a DOS that holds written
bytes back, reports a failing disk through INT 24h and runs batch files in
its own shell. TAVRIN.EXE lies on a partitioned FAT16 hard disk C:, or on a
floppy B:. Each class runs on the kernels whose machine offers what its
NEEDS name (machines/contract.py)."""

import io
import os
import re
import sys
import unittest

import dos_cases
import tavrin_files
from dos_cases import FIRST_RUN, REFUSAL, TRAP, Case
from machines import real_dos
from machines.batch import ERRORLEVELS, errorlevel_lines, files_of, side_by_side, status_of
from machines.build import built, fresh
from machines.contract import needs_met
from machines.real_dos import RealDosMachine
from tavrin_files import with_settings


def setUpModule():
    missing = real_dos.available()
    if missing:
        raise unittest.SkipTest(missing)


KERNEL = real_dos.kernel()
FACTS = real_dos.KERNELS[KERNEL]

# DOS's error numbers: INT 24h's codes 0 (write-protected) and 0Ch (general
# failure, a drive without a disk) plus 19, 39 for a disk that is full, and
# a path not found or an invalid drive (the answers for a drive that does
# not exist).
WRITE_PROTECTED = b" 19   0 \r\n"
GENERAL_FAILURE = b" 31   0 \r\n"
DISK_FULL = b" 39   0 \r\n"
PATH_NOT_FOUND = b" 3    0 \r\n"
INVALID_DRIVE = b" 15   0 \r\n"
NO_SUCH_DRIVE = {3: PATH_NOT_FOUND, 15: INVALID_DRIVE}[FACTS.no_drive_error]


# Every case shared with the other DOS machines, on this one; a class below
# of the same name adds cases of its own.
SHARED_CASES = dos_cases.suites(RealDosMachine, __name__)
globals().update(SHARED_CASES)


class Floppy(Case, unittest.TestCase):
    """A floppy of the tester's own, which no sum names: the tests on
    MS-DOS were made on MS-DOS 4.00, whose shell is A:\\COMMAND.COM and
    whose own CHKDSK lies on A:. The other suites of the kernel run only
    when it reports so at boot."""

    Machine = RealDosMachine
    NEEDS = {"floppy_of_own"}

    VERSION = re.compile(r"^MS-DOS Version 4\.\d\d$", re.M)

    def test_the_floppy_boots_the_dos_the_tests_were_made_on(self):
        m = self.Machine(self)
        # A shell may create the file of an IF line's redirection whatever
        # the condition: what is in it tells.
        m.run(["VER > VER.TXT", "SET > SET.TXT", "IF EXIST A:\\CHKDSK.COM ECHO found> CHKDSK.TXT"])
        found = {"version": m.read("VER.TXT").decode("cp437").replace("\r", "").strip(),
                 "variables": m.read("SET.TXT").decode("cp437").split(),
                 "CHKDSK": m.exists("CHKDSK.TXT") and b"found" in m.read("CHKDSK.TXT")}
        need = (f"{real_dos.boot_floppy()} reports {found}; the tests on MS-DOS need an "
                f"MS-DOS 4 boot floppy (the README's \"The real DOS floppies\")")
        self.assertRegex(found["version"], self.VERSION, need)
        self.assertIn(f"COMSPEC={m.COMSPEC}", found["variables"], need)
        self.assertTrue(found["CHKDSK"], need)


class WriteProtectedFloppy(Case, unittest.TestCase):
    """DOS holds the bytes back; a write-protected disk fails only when they
    are flushed. Each settings write must fail before anything reports it,
    before CHKDSK, and without a question at boot."""

    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "floppy_b", "reported_version"}

    # The kernel's own version and those of DOS 3 that CONFIG.SYS can name.
    VERSIONS = [v for v in FACTS.versions if v >= "3"] or [None]
    RUNS = [
        # tail, interval, last day: a new interval; a first run after
        # TAVRIN 07 (0 at 200, today at 204), which must fail before it
        # runs CHKDSK, and without asking
        ("5", "3", "1"),
        ("", "0", "4"),
    ]

    def test_a_failing_write_ends_in_the_trap_before_its_report(self):
        cases = [(version, run) for version in self.VERSIONS for run in self.RUNS]

        def boot(case):
            version, (tail, interval, last) = case
            m = self.Machine(self)
            stored = with_settings(fresh(), p200=interval, p204=last)
            m.make_floppy_b({"TAVRIN.EXE": stored}, write_protected=True)
            before = files_of(m)
            m.run([f"B:\\TAVRIN {tail} > OUT.TXT", *ERRORLEVELS, "ECHO went on>C:\\ON.TXT"],
                  day=4, version=version)
            return m, before

        # QEMU keeps the floppy's image unchanged whatever DOS does: the line,
        # the status, CHKDSK and the current drive C: tell what the run did.
        for (version, (tail, _, _)), (m, before) in zip(cases, side_by_side(boot, cases)):
            with self.subTest(version=version, tail=tail):
                self.assertEqual(m.read("OUT.TXT"), TRAP + WRITE_PROTECTED)
                self.assertEqual(status_of(m), "2")
                self.assertTrue(m.exists("ON.TXT"))
                self.assertEqual(m.checks(), 0)
                self.assertEqual(files_of(m), dict(before, **{"ON.TXT": b"went on\r\n"}))


class DeviceNotReady(Case, unittest.TestCase):
    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "floppy_b", "serial_none"}

    def test_no_question_when_the_error_line_cannot_be_shown_either(self):
        # Standard output a device that is not ready, a serial port that is
        # not there: the error line fails too, and DOS must not flush the
        # failed write after TAVRIN has ended.
        m = self.Machine(self)
        stored = with_settings(fresh(), p200="3", p204="1")
        m.make_floppy_b({"TAVRIN.EXE": stored}, write_protected=True)
        m.run(["B:\\TAVRIN 5 > AUX", *ERRORLEVELS, "ECHO went on>C:\\ON.TXT"], day=4,
              qemu_options=["-serial", "none"])
        self.assertEqual(status_of(m), "2")
        self.assertTrue(m.exists("ON.TXT"))


class CommandInterpreter(dos_cases.CommandInterpreter, unittest.TestCase):
    Machine = RealDosMachine

    def test_override_launches_chkdsk_once_through_the_command_interpreter(self):
        m = self.Machine(self)
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["TAVRIN O > OUT.TXT", *ERRORLEVELS], day=1)
        self.assertEqual(status_of(m), "0")
        self.assertEqual(m.read("CHKDSK.LOG").count(f"ran by {FACTS.shell_block}".encode()), 1)

    def test_chkdsk_gets_no_handle_of_tavrins(self):
        # TAVRIN's output is not redirected here: FreeCOM keeps a redirection's
        # file open, and its children get it. Any handle from 5 on that the
        # stand-in finds open is then one that TAVRIN handed on.
        m = self.Machine(self)
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["TAVRIN", *ERRORLEVELS], day=4)
        self.assertEqual(status_of(m), "0")
        self.assertEqual(m.read("CHKDSK.LOG"), f"ran by {FACTS.shell_block}\r\n".encode())

    def test_an_interpreter_on_a_drive_without_a_disk_ends_in_the_trap(self):
        # B: has no disk: the look-up fails under TAVRIN's handler, with
        # DOS's code for the critical error, instead of DOS asking.
        needs_met(self, {"floppy_b"})
        cases = [("B:\\COMMAND.COM", GENERAL_FAILURE), ("Q:\\COMMAND.COM", NO_SUCH_DRIVE)]

        def boot(case):
            comspec, _ = case
            m = self.Machine(self)
            m.make_floppy_b(None)
            m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
            m.run([*m.with_comspec(comspec, "C:\\TAVRIN > OUT.TXT"), *ERRORLEVELS], day=4)
            return m

        for (comspec, code), m in zip(cases, side_by_side(boot, cases)):
            with self.subTest(comspec=comspec):
                out = m.read("OUT.TXT")
                self.assertEqual(out, TRAP + code)
                self.assertEqual(status_of(m), "2")
                self.assertEqual(m.checks(), 0)
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="1"))


class ShellReload(Case, unittest.TestCase):
    """SvarCOM reloads itself through COMSPEC after every program, so a
    batch that points COMSPEC elsewhere stops after its next program, TAVRIN
    or any other (here the batch's own mark), and the shell's words stay on
    the screen: a key tries the load again. TAVRIN's own part, run through
    ENVRUN there, is CommandInterpreter's."""

    Machine = RealDosMachine
    NEEDS = {"reloads_shell", "floppy_b"}

    CASES = [
        # COMSPEC, the end of the screen (the shell writes the name's NUL)
        ("C:\\NONE.COM", "C:\\NONE.COM\0: ERR 2, LOAD FAILED"),
        ("Q:\\COMMAND.COM", "Q:\\COMMAND.COM\0: ERR 3, LOAD FAILED"),
        ("B:\\COMMAND.COM", "B: - READ FAILURE\n(A)bort, (R)etry, (F)ail?"),
    ]

    def test_the_shell_stops_after_a_program_that_is_not_tavrin(self):

        def boot(case):
            comspec, _ = case
            m = self.Machine(self)
            m.make_floppy_b(None)
            m.timeout = 20
            try:
                m.run([f"SET COMSPEC={comspec}", "A:\\MARK.EXE ran", "ECHO went on>C:\\ON.TXT"])
            except AssertionError as error:
                return m, str(error)
            return m, None

        for (comspec, shown), (m, failure) in zip(self.CASES, side_by_side(boot, self.CASES)):
            with self.subTest(comspec=comspec):
                self.assertIsNotNone(failure, "the batch reached its end")
                self.assertIn("the batch did not reach its end", failure)
                self.assertTrue(failure.endswith(shown), failure)
                with open(os.path.join(m.work, "debugcon.txt")) as marks:
                    self.assertIn("ran", marks.read().split())


class FullFloppy(Case, unittest.TestCase):
    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "floppy_b"}

    def test_a_renamed_copy_leaves_no_settings_file_without_its_program(self):
        # A renamed copy on a full floppy cannot create its settings file;
        # a later TAVRIN line on the PATH must not find an empty one.
        m = self.Machine(self)
        m.make_floppy_b({"CD.EXE": fresh()}, fill=True)
        m.run(["B:\\CD > OUT.TXT", *ERRORLEVELS], day=2)
        self.assertEqual(m.read("OUT.TXT"), TRAP + DISK_FULL)
        self.assertEqual(status_of(m), "2")
        self.assertNotIn("TAVRIN.EXE", m.floppy_b_names())
        self.assertNotIn(FIRST_RUN, m.read("OUT.TXT"))


class ChkdskBatch(Case, unittest.TestCase):
    Machine = RealDosMachine
    NEEDS = {"runs_tavrin"}

    def test_a_chkdsk_bat_first_on_the_path_is_what_tavrin_runs(self):
        # The manual's advice for a CHKDSK line with a drive or /F: a
        # CHKDSK.BAT holding that line, in a directory that comes on the PATH
        # before DOS's own. The stand-in for DOS's CHKDSK logs its tail. No
        # redirection: FreeCOM would hand its file on to the stand-in.
        m = self.Machine(self, tavrin_at="UTIL\\TAVRIN.EXE")
        os.remove(m.path("CHKDSK.EXE"))
        m.put(built("CHKSTUB.EXE"), "DOS\\CHKDSK.EXE")
        m.write("BAT\\CHKDSK.BAT", b"@C:\\DOS\\CHKDSK C: /F\r\n")
        m.write("UTIL\\TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["SET PATH=C:\\BAT;C:\\DOS;C:\\UTIL", "TAVRIN", *ERRORLEVELS], day=4)
        self.assertEqual(status_of(m), "0")
        self.assertEqual(m.read("CHKDSK.LOG"), f"ran by {FACTS.shell_block} for C: /F\r\n".encode())
        self.assertEqual(m.read("UTIL\\TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="4"))


class MsDosChkdsk(Case, unittest.TestCase):
    """MS-DOS 4.00 only (the FreeDOS floppy has no CHKDSK): its own
    CHKDSK.COM, found on the PATH by COMMAND, checks the current drive when
    TAVRIN runs it, on a floppy and on the hard disk."""

    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "own_chkdsk", "floppy_b", "screen"}

    # What TAVRIN shows after CHKDSK's report: after an override, the days
    # left and the banner; after a due run, nothing.
    AFTER_OVERRIDE = ["1 more day for CHKDSK (Friday).", tavrin_files.BANNER]
    CASES = [
        # drive, tail, last day, the lines after CHKDSK's: an override, then
        # a due run, on a Thursday
        ("C", "O", "2", AFTER_OVERRIDE), ("C", "", "1", []),
        ("B", "O", "2", AFTER_OVERRIDE), ("B", "", "1", []),
    ]

    def test_chkdsk_reports_and_then_tavrin_goes_on(self):
        def boot(case):
            drive, tail, last, _ = case
            m = self.Machine(self, tavrin_at=None)
            os.remove(m.path("CHKDSK.EXE"))
            settings = with_settings(fresh(), p200="3", p204=last)
            if drive == "B":
                m.make_floppy_b({"TAVRIN.EXE": settings})
            else:
                m.write("TAVRIN.EXE", settings)
            m.run(["SET PATH=A:\\", "CLS", f"{drive}:", f"TAVRIN {tail}", *ERRORLEVELS, "C:",
                   "C:\\SCREEN"], day=4)
            return m

        for (drive, tail, last, shown_after), m in zip(self.CASES,
                                                      side_by_side(boot, self.CASES)):
            with self.subTest(drive=drive, tail=tail):
                self.assertEqual(status_of(m), "0")
                rows = [chars.rstrip().decode("cp437") for chars, _ in m.screen()]
                report = [n for n, row in enumerate(rows) if row.endswith("bytes total disk space")]
                free = [n for n, row in enumerate(rows) if row.endswith("bytes free")]
                self.assertEqual(len(report), 1, rows)
                self.assertEqual(len(free), 1, rows)
                after = [row for row in rows[free[0] + 1:] if row and not row.endswith(">")]
                self.assertEqual(after, shown_after, rows)
                stored = m.read_floppy_b("TAVRIN.EXE") if drive == "B" else m.read("TAVRIN.EXE")
                self.assertEqual(stored, with_settings(fresh(), p200="3", p204="4"))


class ConfigSys(Case, unittest.TestCase):
    """Started by CONFIG.SYS's INSTALL=, before there is a command
    interpreter: the error line, nothing changed, and the start goes on.
    MS-DOS 4.00 and Enhanced DR-DOS have no COMSPEC yet (file not found, 2);
    FreeDOS gives no program path behind the environment yet (path not
    found, 3)."""

    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "config_sys", "screen"}

    CODES = {"freedos": b" 3    0", "msdos": b" 2    0", "edrdos": b" 2    0"}

    def test_started_from_config_sys_gives_the_error_line_and_the_start_goes_on(self):
        m = self.Machine(self)
        stored = with_settings(fresh(), p200="3", p204="1")
        m.write("TAVRIN.EXE", stored)
        m.run(["C:\\SCREEN", "ECHO went on>C:\\ON.TXT"], day=4,
              config=["INSTALL=C:\\TAVRIN.EXE"])
        rows = [chars.rstrip() for chars, _ in m.screen()]
        self.assertIn(TRAP + self.CODES[KERNEL], rows)
        self.assertTrue(m.exists("ON.TXT"))
        self.assertEqual(m.read("TAVRIN.EXE"), stored)


def assert_boot_rule(test, m, boots, failure, retries, boots_expected, said, also_said):
    """A machine's run of a case of the boot rule: a line said for each
    retry, the boots made, and a pass or the failure that says what it
    must."""
    log = m.log.getvalue()
    sys.stderr.write(log)
    test.assertEqual(log.count("\n"), retries)
    test.assertEqual(log.count("booting it once more from fresh copies"), retries)
    test.assertEqual(boots, boots_expected)
    if said is None:
        test.assertIsNone(failure)
        test.assertEqual(status_of(m), "0")
        test.assertTrue(m.read("OUT.TXT").startswith(b"Already CHKDSKed for today."))
    else:
        test.assertIn(said, failure)
        test.assertIn(also_said, failure)


class StartFailures(Case, unittest.TestCase):
    """The harness itself, with a stand-in for QEMU that gives some boots a
    floppy that does not boot: a boot that never reached its batch is tried
    once more, one that reached it never."""

    Machine = RealDosMachine
    NEEDS = {"runs_tavrin", "boot_stand_in"}

    STAND_IN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "failing_qemu.py")
    CASES = [
        # which boots fail and how; TAVRIN.COM on C:, which COMMAND starts
        # before TAVRIN.EXE (a program that hangs), or none; the retries,
        # the boots, and what the failure says, None for a pass, with the
        # text it must also hold
        ("first", "exit", None, 1, 2, None, None),
        ("every", "hang", None, 1, 2, "the machine did not start, twice (no batch within",
         "The screen, kept as"),
        ("none", "exit", b"\xEB\xFE", 0, 1, "the batch did not reach its end within",
         "the last TAVRIN line started: TAVRIN > OUT.TXT"),
    ]

    def test_only_a_boot_that_never_reached_its_batch_is_tried_again(self):
        def boot(case):
            fails, sector, program, *_ = case
            m = self.Machine(self)
            m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
            if program:
                m.write("TAVRIN.COM", program)
            m.qemu = self.STAND_IN
            m.qemu_environment = {
                "REAL_QEMU": real_dos.qemu(), "FAILING_QEMU_FAILS": fails,
                "FAILING_QEMU_SECTOR": sector,
                "FAILING_QEMU_BOOTS": os.path.join(m.work, "boots.txt")}
            m.start_timeout, m.timeout = 10, 20
            m.log = io.StringIO()
            try:
                m.run(["TAVRIN > OUT.TXT", *ERRORLEVELS], day=1)
                failure = None
            except AssertionError as error:
                failure = str(error)
            with open(os.path.join(m.work, "boots.txt")) as f:
                return m, int(f.read()), failure

        for case, (m, boots, failure) in zip(self.CASES, side_by_side(boot, self.CASES)):
            fails, sector, _, retries, boots_expected, said, also_said = case
            with self.subTest(fails=fails, sector=sector):
                assert_boot_rule(self, m, boots, failure, retries, boots_expected, said,
                                 also_said)


class Dos2Refusal(Case, unittest.TestCase):
    """MS-DOS 2.00 only, a real DOS 2: whatever TAVRIN is told, the one line
    and ERRORLEVEL 2, the batch goes on, and no file is made or changed,
    neither by TAVRIN.EXE nor by a renamed copy, which elsewhere makes a
    TAVRIN.EXE beside it. COMMAND.COM 2.02 runs no program named with a
    path: each is named as the current directory or the PATH finds it."""

    Machine = RealDosMachine
    NEEDS = {"dos_2"}

    TAILS = ["", "O", "o", "/", "?", "/?", *"1234567", "8", "0", "X", "HELLO", "5 O", "O 5",
             "1234567890" * 10]
    PLACES = [
        # the program's path on C:, the directory the batch runs it from,
        # the PATH's directories before the kernel's own
        ("TAVRIN.EXE", "", ""),
        ("UTIL\\TAVRIN.EXE", "WORK", "C:\\UTIL;"),
        ("COPY\\DAILY.EXE", "COPY", ""),
        ("COPY\\DAILY.EXE", "WORK", "C:\\COPY;"),
    ]
    # Each GOTO reads the batch from its start, and a batch's time grows with
    # the square of its length: a few command lines a boot.
    TAILS_A_BOOT = 6

    def test_every_command_line_gets_the_one_line_and_nothing_is_made(self):
        step = self.TAILS_A_BOOT
        cases = [(place, self.TAILS[k:k + step]) for place in self.PLACES
                 for k in range(0, len(self.TAILS), step)]

        def boot(case):
            (at, folder, path), tails = case
            m = self.Machine(self, tavrin_at=at)
            m.write("WORK\\KEEP.TXT", b"kept")
            name = at.split("\\")[-1][:-len(".EXE")]
            lines = [f"SET PATH={path}{m.facts.path or ''}", f"CD \\{folder}"]
            for n, tail in enumerate(tails):
                lines += [f"{name} {tail} > C:\\O{n}.TXT", *errorlevel_lines(n, f"C:\\S{n}.TXT")]
            before = files_of(m)
            m.run([*lines, "CD \\", "ECHO went on>C:\\ON.TXT"], day=4)
            return m, before

        for ((at, folder, _), tails), (m, before) in zip(cases, side_by_side(boot, cases)):
            with self.subTest(at=at, folder=folder):
                after = files_of(m)
                for n, tail in enumerate(tails):
                    with self.subTest(tail=tail):
                        self.assertEqual(after.pop(f"O{n}.TXT", None), REFUSAL)
                        self.assertEqual(after.pop(f"S{n}.TXT", None), b"2\r\n")
                self.assertEqual(after.pop("ON.TXT", None), b"went on\r\n")
                self.assertEqual(after, before, "a file was made or changed")
                self.assertEqual(m.checks(), 0)


# The real kernels' own cases, which every machine that boots them takes.
KERNEL_CASES = {name: case for name, case in list(globals().items())
                if isinstance(case, type) and issubclass(case, Case) and case.__module__ == __name__
                and case is not SHARED_CASES.get(name)}


def suites(machine, module):
    """Every case here and of those shared with the other DOS machines, on
    another machine that boots the real kernels, for its test module:
    {name: class}."""
    found = dos_cases.suites(machine, module)
    for name, case in KERNEL_CASES.items():
        found[name] = type(name, (case,), {"Machine": machine, "__module__": module})
    return found
