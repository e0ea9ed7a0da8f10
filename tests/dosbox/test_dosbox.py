"""End-to-end tests of the real TAVRIN.EXE under DOSBox."""

import os
import subprocess
import unittest
import zipfile

import dos_cases
from dos_cases import BANNER, FIRST_RUN, TRAP
from machines.batch import ERRORLEVELS, files_of, run_tavrin
from machines.build import built, fresh, header_size
from machines.dosbox import DosMachine
from tavrin_files import HELP_LINE_COUNT, created_with, with_settings

# TAVRIN's pause of 1.5 s in the BIOS's ticks: the PC's timer chip counts
# 1193182 a second and the BIOS ticks once in 65536.
PAUSE_TICKS = 1.5 * 1193182 / 65536


# Every case shared with the other DOS machines, on this one; a class below
# of the same name adds cases of its own.
globals().update(dos_cases.suites(DosMachine, __name__))


class Header(unittest.TestCase):
    def test_fresh_program_reads_unset_and_keeps_every_other_byte(self):
        self.assertEqual(fresh()[28:header_size()], bytes(header_size() - 28))
        self.assertGreaterEqual(header_size(), 200 + 126)
        self.assertEqual(fresh()[:2], b"MZ")
        m = DosMachine(self)
        status, out = run_tavrin(m, day=4)
        self.assertEqual(status, "0")
        self.assertEqual(out, FIRST_RUN)
        self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="4"))
        self.assertEqual(m.checks(), 0)

    def test_long_tail_fills_the_padding_and_the_program_still_runs(self):
        m = DosMachine(self)
        typed = "1." + "2" * 124
        m.run([f"TAVRIN {typed} > OUT1.TXT", "TAVRIN O > OUT2.TXT"], day=7)
        # The command line may cut what was typed; the tail is what the report echoes.
        report = m.read("OUT1.TXT")
        prefix = b"The interval for CHKDSK has been set for "
        self.assertTrue(report.startswith(prefix))
        self.assertTrue(report.endswith(b" days.\r\nThank you for using TAVRIN.\r\n"))
        tail = report[len(prefix):report.index(b" days.")].decode()
        self.assertTrue(typed.startswith(tail) and len(tail) >= 120, tail)
        after_interval = with_settings(fresh(), p200=tail, p204="7")
        self.assertEqual(m.read("TAVRIN.EXE"), after_interval)
        self.assertEqual(m.read("OUT2.TXT"), b"CHKDSK stub ran\r\n1 more day for CHKDSK (Monday).\r\n"
                         + BANNER)
        self.assertEqual(m.checks(), 1)


class Paths(dos_cases.Paths, unittest.TestCase):
    Machine = DosMachine

    def test_a_tab_separates_like_a_blank(self):
        m = DosMachine(self)
        m.run(["TAVRIN\t5\t> OUT1.TXT", "TAVRIN O\t> OUT2.TXT", "TAVRIN\t\t> OUT3.TXT"], day=2)
        self.assertEqual(m.read("OUT1.TXT"), b"The interval for CHKDSK has been set for 5 days.\r\n"
                                             b"Thank you for using TAVRIN.\r\n")
        self.assertEqual(m.read("OUT2.TXT"), b"CHKDSK stub ran\r\n5 more days for CHKDSK (Sunday).\r\n"
                         + BANNER)
        self.assertEqual(m.read("OUT3.TXT"), b"Already CHKDSKed for today. 5 more days for CHKDSK"
                                             b" (Sunday).\r\n" + BANNER)

    def test_pause_after_help_and_none_after_a_refused_tail(self):
        # Two runs each, so that the pauses stand out of DOSBox's own time;
        # the refused runs timed by the BIOS's ticks inside the machine.
        paused, refused = DosMachine(self), DosMachine(self)
        paused.run(["TAVRIN ? > OUT.TXT", "TAVRIN ? > NUL"])
        refused.run(["TICKS", "TAVRIN X > OUT.TXT", "TAVRIN X > NUL", "TICKS"])
        self.assertGreaterEqual(paused.elapsed, 2 * 1.5)
        self.assertLess(refused.ticks_between(), PAUSE_TICKS)
        self.assertEqual(paused.read("OUT.TXT").count(b"\r\n"), HELP_LINE_COUNT)
        self.assertEqual(paused.read("TAVRIN.EXE"), fresh())


class Screen(dos_cases.Screen, unittest.TestCase):
    Machine = DosMachine

    def test_weekday_colours(self):
        for day, attribute in [(1, 0x01), (4, 0x04), (7, 0x07)]:
            with self.subTest(day=day):
                m = DosMachine(self)
                m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204=str(day)))
                m.run(["CLS", "TAVRIN", "SCREEN"], day=day)
                self.assertEqual(self.attributes_of(m.screen(), b"more days for CHKDSK"), {attribute})

    def test_monochrome_display_changes_no_colour(self):
        m = DosMachine(self)
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="4"))
        m.run(["CLS", "TAVRIN ?", "TAVRIN", "SCREEN"], day=4, machine="hercules")
        rows = m.screen()
        self.assertEqual(self.attributes_of(rows, b"The syntax for TAVRIN is:"), {0x07})
        self.assertEqual(self.attributes_of(rows, b"Already CHKDSKed"), {0x07})


class ErrorTrap(unittest.TestCase):
    def test_write_protected_program_file(self):
        # DOSBox ignores the read-only attribute; an immutable host file makes
        # DOS's open for writing fail with "access denied".
        m = DosMachine(self)
        if subprocess.run(["chattr", "+i", m.path("TAVRIN.EXE")]).returncode != 0:
            self.skipTest("chattr +i needs root on a file system that supports it")
        status, out = run_tavrin(m, "?")
        self.assertEqual(status, "2")
        self.assertEqual(out, TRAP + b" 5    0 \r\n")
        # No pause: four such runs take less than two pauses, in the BIOS's
        # ticks inside the machine.
        m.run(["TICKS", *["TAVRIN ? > NUL"] * 4, "TICKS"])
        self.assertLess(m.ticks_between(), 2 * PAUSE_TICKS)

    def test_no_memory_for_the_contents(self):
        # Enough memory left to load the program (its block: the PSP, the image
        # and what the header asks for past it, plus its environment), but not
        # enough to grow it by the file's size for the contents.
        minimum_paragraphs = int.from_bytes(fresh()[10:12], "little")
        block = 256 + len(fresh()) - header_size() + minimum_paragraphs * 16
        leave_kib = (block + 1024 + len(fresh()) // 2 + 1023) // 1024
        m = DosMachine(self)
        m.put(built("EATMEM.EXE"), "EATMEM.EXE")
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run([f"EATMEM {leave_kib}", "TAVRIN > OUT.TXT", *ERRORLEVELS], day=4)
        self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
        self.assertEqual(m.read("OUT.TXT"), TRAP + b" 8    0 \r\n")
        self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="1"))
        self.assertEqual(m.checks(), 0)


def fake_dos(mode):
    """A function of a machine that gives the batch lines which make it the
    DOS that FAKEDOS mode stands for."""
    def made(machine):
        machine.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
        return [f"C:\\FAKEDOS {mode}"]
    return made


class OldDos(dos_cases.OldDos, unittest.TestCase):
    Machine = DosMachine
    # FAKEDOS takes the program path behind the environment away (P) or
    # leaves a bare name there (B): the path of TAVRIN.EXE is not found.
    CASES = dos_cases.OldDos.CASES + [
        ("no program path", fake_dos("P"), "2", TRAP + b" 3    0 \r\n", {"resident"}),
        ("a bare program name", fake_dos("B"), "2", TRAP + b" 3    0 \r\n", {"resident"}),
    ]


class CriticalErrors(unittest.TestCase):
    """A disk that fails as a real one does: DOS asks INT 24h what to do."""

    def test_a_failing_write_ends_in_the_trap_without_waiting_for_a_key(self):
        # Fail where DOS knows it, Ignore on DOS 3.0: the interval's first
        # write fails, and nothing is written.
        for version, answer in [("3 30", b"3"), ("3 10", b"3"), ("3 0", b"0")]:
            with self.subTest(version=version):
                m = DosMachine(self)
                m.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
                m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
                m.run([f"ver set {version}", "FAKEDOS C", "TAVRIN 5 > OUT.TXT", *ERRORLEVELS,
                       "FAKEDOS ?"], day=4)
                self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
                self.assertEqual(m.read("OUT.TXT"), TRAP + b" 19   0 \r\n")
                self.assertEqual(m.read("FAKEDOS.TXT"), answer)
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(fresh(), p200="3", p204="1"))

    def test_a_disk_error_at_the_open_creates_nothing(self):
        # The drive fails as the settings file is looked for: DOS 3.0 can
        # only be answered Ignore and then says "file not found", which must
        # not lead to creating the file on that disk.
        for version, answer in [("3 30", b"3"), ("3 0", b"0")]:
            with self.subTest(version=version):
                m = DosMachine(self)
                m.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
                m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
                before = files_of(m)
                m.run([f"ver set {version}", "FAKEDOS N", "TAVRIN > OUT.TXT", *ERRORLEVELS,
                       "FAKEDOS ?"], day=4)
                self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
                self.assertEqual(m.read("OUT.TXT"), TRAP + b" 21   0 \r\n")
                self.assertEqual(m.read("FAKEDOS.TXT"), answer)
                self.assertEqual(files_of(m), before)
                self.assertEqual(m.checks(), 0)

    def test_chkdsk_gets_the_critical_error_handler_dos_had(self):
        m = DosMachine(self)
        m.put(built("VECTOR.EXE"), "VECTOR.EXE")
        m.put(built("VECTOR.EXE"), "CHKDSK.EXE")
        m.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        m.run(["VECTOR", "TAVRIN", "VECTOR"], day=4)
        before, during, after = m.read("VECTOR.TXT").split()
        self.assertEqual((during, after), (before, before))


class Memory(dos_cases.Memory, unittest.TestCase):
    Machine = DosMachine
    HOLES_KIB = range(11, 22)


class Disks(unittest.TestCase):
    def test_a_floppy_whose_seeks_stop_at_the_end_keeps_the_settings_in_place(self):
        # DOSBox's FAT driver stops a seek at the end of a file: a renamed
        # copy on a floppy creates TAVRIN.EXE beside it and writes past its end.
        m = DosMachine(self)
        image = m.path("FLOPPY.IMG")
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        subprocess.run(["mkfs.fat", "-C", image, "1440"], check=True, capture_output=True)
        subprocess.run(["mcopy", "-i", image, built("TAVRIN.EXE"), "::CD.EXE"], check=True, env=env)
        # A path for the copy: a bare CD is DOS's own command.
        m.run([f'imgmount a "{image}" -t floppy', "A:", "A:\\CD > C:\\OUT1.TXT",
               "A:\\CD 5 > C:\\OUT2.TXT", "A:\\CD > C:\\OUT3.TXT", "C:"], day=2)
        settings = m.path("SETTINGS.BIN")
        subprocess.run(["mcopy", "-i", image, "::TAVRIN.EXE", settings], check=True, env=env)
        self.assertEqual(m.read("SETTINGS.BIN"), created_with(p200="5", p204="2"))
        self.assertTrue(m.read("OUT3.TXT").startswith(b"Already CHKDSKed for today."))


class Console(unittest.TestCase):
    def test_a_dead_console_ends_the_run_at_its_first_failed_write(self):
        # The refusal's first line fails, and then the trap's: two writes.
        m = DosMachine(self)
        m.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
        m.run(["FAKEDOS W", "TAVRIN X > OUT.TXT", *ERRORLEVELS, "FAKEDOS ?"])
        self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
        self.assertEqual(m.read("FAKEDOS.TXT"), b"WW")
        self.assertEqual(m.read("TAVRIN.EXE"), fresh())


class Package(unittest.TestCase):
    def test_installed_from_the_package_as_a_user_would(self):
        # The package's folders under C:\FDOS, as FreeDOS's tools install it,
        # its BIN on the PATH, and TAVRIN in the start-up commands.
        m = DosMachine(self, tavrin_at=None)
        with zipfile.ZipFile(built("TAVRIN.ZIP")) as package:
            package.extractall(m.path("FDOS"))
        installed = m.read("FDOS\\BIN\\TAVRIN.EXE")
        start_up = ["SET PATH=C:\\FDOS\\BIN;Z:\\", "TAVRIN > C:\\OUT.TXT"]
        m.run(start_up, day=1)
        self.assertTrue(m.read("OUT.TXT").startswith(b"TAVRIN has been set for its default"))
        m.run(start_up, day=4)
        self.assertEqual(m.read("OUT.TXT"), b"CHKDSK stub ran\r\n")
        self.assertEqual(m.read("FDOS\\BIN\\TAVRIN.EXE"), with_settings(installed, p200="3", p204="4"))
        self.assertEqual(m.checks(), 1)
