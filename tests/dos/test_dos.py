"""End-to-end tests of the real TAVRIN.EXE under DOSBox."""

import os
import subprocess
import unittest

from dosbox import BUILD_DOS, TAVRIN_EXE, DosMachine
from tavrin_files import SETTINGS_FILE_PROGRAM, created_with, with_settings

EATMEM_EXE = os.path.join(BUILD_DOS, "EATMEM.EXE")

with open(TAVRIN_EXE, "rb") as f:
    FRESH = f.read()
HEADER_SIZE = int.from_bytes(FRESH[8:10], "little") * 16

TRAP = b"There has been an error.  Please notify author of these numbers: "

BANNER = b"CHKDSK is monitored by TAVRIN.\r\n"
ERRORLEVELS = ["IF ERRORLEVEL 2 GOTO two", "IF ERRORLEVEL 1 GOTO one", "ECHO 0>>STATUS.TXT",
               "GOTO done", ":two", "ECHO 2>>STATUS.TXT", "GOTO done", ":one",
               "ECHO 1>>STATUS.TXT", ":done"]


def run_tavrin(machine, tail="", day=1, program="TAVRIN", **kwargs):
    """One run with its output in OUT.TXT and its exit status in STATUS.TXT."""
    machine.run([f"{program} {tail} > OUT.TXT", *ERRORLEVELS], day=day, **kwargs)
    return machine.read("STATUS.TXT").strip().decode(), machine.read("OUT.TXT")


class Header(unittest.TestCase):
    def test_fresh_program_reads_unset_and_keeps_every_other_byte(self):
        self.assertEqual(FRESH[28:HEADER_SIZE], bytes(HEADER_SIZE - 28))
        self.assertGreaterEqual(HEADER_SIZE, 200 + 126)
        self.assertEqual(FRESH[:2], b"MZ")
        m = DosMachine(self)
        status, out = run_tavrin(m, day=4)
        self.assertEqual(status, "0")
        self.assertEqual(out, b"TAVRIN has been set for its default 3 day frequency.\r\n"
                              b"It also assumes CHKDSK has been run for today.  If not, type: TAVRIN O\r\n"
                              b"Be sure to add TAVRIN to AUTOEXEC.BAT for automatic monitoring.\r\n")
        self.assertEqual(m.read("TAVRIN.EXE"), with_settings(FRESH, p200="3", p204="4"))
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
        after_interval = with_settings(FRESH, p200=tail, p204="7")
        self.assertEqual(m.read("TAVRIN.EXE"), after_interval)
        self.assertEqual(m.read("OUT2.TXT"), b"CHKDSK stub ran\r\n1 more day for CHKDSK (Monday).\r\n"
                         + BANNER)
        self.assertEqual(m.checks(), 1)

    def test_renamed_copy_keeps_its_settings_in_tavrin_exe_beside_it(self):
        m = DosMachine(self, tavrin_at="DOS\\CD.EXE")
        m.run(["C:\\DOS\\CD > OUT.TXT"], day=2)
        self.assertEqual(m.read("DOS\\CD.EXE"), FRESH)
        self.assertEqual(m.read("DOS\\TAVRIN.EXE"), created_with(p200="3", p204="2"))

    def test_program_found_on_path_in_a_subdirectory(self):
        m = DosMachine(self, tavrin_at="UTIL\\TAVRIN.EXE")
        m.write("UTIL\\TAVRIN.EXE", with_settings(FRESH, p200="3", p204="1"))
        m.run(["SET PATH=C:\\UTIL;C:\\;Z:\\", "MD WORK", "CD WORK", "TAVRIN > C:\\OUT.TXT"], day=4)
        self.assertEqual(m.read("OUT.TXT"), b"CHKDSK stub ran\r\n")
        self.assertEqual(m.read("UTIL\\TAVRIN.EXE"), with_settings(FRESH, p200="3", p204="4"))
        self.assertFalse(m.exists("WORK\\TAVRIN.EXE"))


class Paths(unittest.TestCase):
    CASES = [
        # tail, interval, last day, today, status, checks, output, last day after
        ("", "3", "1", 1, "0", 0,
         b"Already CHKDSKed for today. 3 more days for CHKDSK (Thursday).\r\n" + BANNER, "1"),
        ("O", "3", "1", 3, "0", 1, b"CHKDSK stub ran\r\n1 more day for CHKDSK (Thursday).\r\n" + BANNER, "3"),
        ("", "3", "6", 2, "0", 1, b"CHKDSK stub ran\r\n", "2"),
        ("", "3", "6", 7, "0", 0, b"2 more days for CHKDSK (Tuesday).\r\n" + BANNER, "6"),
        ("5", "3", "6", 5, "0", 0,
         b"The interval for CHKDSK has been set for 5 days.\r\nThank you for using TAVRIN.\r\n", "5"),
        ("8", "3", "6", 5, "1", 0,
         b"The command line parameter you used is illegal.\r\n"
         b"The maximum frequency is 7 days and you entered a higher number.\r\n"
         b"Your request has been ignored.\r\nThank you for using TAVRIN.\r\n", "6"),
    ]

    def test_each_path(self):
        for tail, interval, last, today, status, checks, out, last_after in self.CASES:
            with self.subTest(tail=tail, interval=interval, last=last, today=today):
                m = DosMachine(self)
                m.write("TAVRIN.EXE", with_settings(FRESH, p200=interval, p204=last))
                self.assertEqual(run_tavrin(m, tail, day=today), (status, out))
                self.assertEqual(m.checks(), checks)
                stored_interval = tail if tail.isdigit() else interval
                expected = with_settings(FRESH, p200=stored_interval, p204=last_after)
                if status == "1":
                    expected = with_settings(FRESH, p200=interval, p204=last)
                self.assertEqual(m.read("TAVRIN.EXE"), expected)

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
        # Two runs each, so that the pauses stand out of DOSBox's own time.
        paused, refused = DosMachine(self), DosMachine(self)
        paused.run(["TAVRIN ? > OUT.TXT", "TAVRIN ? > NUL"])
        refused.run(["TAVRIN X > OUT.TXT", "TAVRIN X > NUL"])
        self.assertGreaterEqual(paused.elapsed, 2 * 1.5)
        self.assertLess(refused.elapsed, paused.elapsed - 1.5)
        self.assertEqual(paused.read("OUT.TXT").count(b"\r\n"), 18)
        self.assertEqual(paused.read("TAVRIN.EXE"), FRESH)


class Screen(unittest.TestCase):
    def attributes_of(self, rows, text):
        for chars, attributes in rows:
            at = chars.find(text)
            if at >= 0:
                return set(attributes[at:at + len(text)])
        self.fail(f"{text!r} is not on the screen")

    def test_help_colours(self):
        m = DosMachine(self)
        m.run(["CLS", "TAVRIN ?", "SCREEN"])
        rows = m.screen()
        self.assertEqual(self.attributes_of(rows, b"The syntax for TAVRIN is:"), {0x0C})
        self.assertEqual(self.attributes_of(rows, b"TAVRIN [n] [O]"), {0x0C})
        self.assertEqual(self.attributes_of(rows, b"should you reboot."), {0x0C})
        self.assertEqual(self.attributes_of(rows, b"When you start using TAVRIN"), {0x02})
        self.assertEqual(self.attributes_of(rows, b"the maker of MS-DOS."), {0x02})
        usage = [chars for chars, _ in rows if b"TAVRIN [n] [O]" in chars][0]
        self.assertEqual(usage.index(b"TAVRIN [n] [O]"), 19)

    def test_weekday_colours(self):
        for day, attribute in [(1, 0x01), (4, 0x04), (7, 0x07)]:
            with self.subTest(day=day):
                m = DosMachine(self)
                m.write("TAVRIN.EXE", with_settings(FRESH, p200="3", p204=str(day)))
                m.run(["CLS", "TAVRIN", "SCREEN"], day=day)
                self.assertEqual(self.attributes_of(m.screen(), b"more days for CHKDSK"), {attribute})

    def test_monochrome_display_changes_no_colour(self):
        m = DosMachine(self)
        m.write("TAVRIN.EXE", with_settings(FRESH, p200="3", p204="4"))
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
        # No pause: four such runs take less than two pauses longer than none.
        m.run(["TAVRIN ? > NUL"] * 4)
        trapped = m.elapsed
        m.run(["REM"])
        self.assertLess(trapped, m.elapsed + 3.0)

    def test_no_memory_for_the_contents(self):
        # Enough memory left to load the program (its block: the PSP, the image
        # and what the header asks for past it, plus its environment), but not
        # enough to grow it by the file's size for the contents.
        minimum_paragraphs = int.from_bytes(FRESH[10:12], "little")
        block = 256 + len(FRESH) - 512 + minimum_paragraphs * 16
        leave_kib = (block + 1024 + len(FRESH) // 2 + 1023) // 1024
        m = DosMachine(self)
        m.put(EATMEM_EXE, "EATMEM.EXE")
        m.write("TAVRIN.EXE", with_settings(FRESH, p200="3", p204="1"))
        m.run([f"EATMEM {leave_kib}", "TAVRIN > OUT.TXT", *ERRORLEVELS], day=4)
        self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
        self.assertEqual(m.read("OUT.TXT"), TRAP + b" 8    0 \r\n")
        self.assertEqual(m.read("TAVRIN.EXE"), with_settings(FRESH, p200="3", p204="1"))
        self.assertEqual(m.checks(), 0)

    def test_missing_command_interpreter_leaves_the_check_due(self):
        for interval, last, today in [("3", "1", 4), ("3", "6", 2)]:
            with self.subTest(last=last, today=today):
                m = DosMachine(self)
                m.write("TAVRIN.EXE", with_settings(FRESH, p200=interval, p204=last))
                m.run(["SET COMSPEC=C:\\NONE.COM", "TAVRIN > OUT.TXT", *ERRORLEVELS], day=today)
                self.assertEqual(m.read("STATUS.TXT").strip(), b"2")
                self.assertEqual(m.read("OUT.TXT"), TRAP + b" 2    0 \r\n")
                self.assertEqual(m.read("TAVRIN.EXE"), with_settings(FRESH, p200=interval, p204=last))
                self.assertEqual(m.checks(), 0)


if __name__ == "__main__":
    unittest.main()
