"""TAVRIN.EXE on the CPUs of old PCs, run under DOSBox-X (the emulators
package's build, run by node): an 8086, 80186 or 286 gets the refusal line
and ERRORLEVEL 2 and nothing changes, on a CGA, a Hercules and a VGA card;
an 80386 and an 80486 run TAVRIN as DOSBox does. The disassembly test of the
entry code says which instruction broke the rule; this says whether the PC
hangs. The cases shared with the other DOS machines run on the 386 and the
486 in test_dosbox_x_cases.py."""

import unittest

from dos_cases import BANNER, FIRST_RUN, REFUSAL
from machines.batch import errorlevel_lines, side_by_side
from machines.build import fresh
from machines.contract import CHKDSK_BATCH
from machines.dosbox_x import PRE_386_CPUS, session
from tavrin_files import with_settings

CHKDSK_STUB = CHKDSK_BATCH
TAILS = ["", "/", "5", "O"]
CARDS = ["cga", "hercules", "vgaonly"]
DAY = 4  # a Thursday


def batch(to_files):
    """TAVRIN with each tail: its output in OUTn.TXT, or on the console
    after a line "run n"."""
    lines = []
    for run, tail in enumerate(TAILS, 1):
        if to_files:
            lines += [f"TAVRIN {tail} > OUT{run}.TXT", *errorlevel_lines(run)]
        else:
            lines += [f"ECHO run {run}", f"TAVRIN {tail}", *errorlevel_lines(run)]
    return ["@ECHO OFF", *lines]


def console_runs(stdout):
    """What each run of batch(to_files=False) wrote to the console, which the
    emulator copies to its standard output."""
    text = stdout.replace("\r", "")
    return [text.split(f"run {run}\n", 1)[1].split("\n", 1)[0] + "\n"
            if f"run {run}\n" in text else None for run in range(1, len(TAILS) + 1)]


def sessions(setups, files, to_files):
    return side_by_side(lambda setup: session(*setup, files, batch(to_files), DAY), setups)


class HandedFiles(unittest.TestCase):
    def test_each_file_reaches_drive_c_as_exactly_its_bytes(self):
        # Sizes below and above Node's 8 KiB buffer pool, every byte value,
        # and an empty file; a batch that touches none of them.
        pattern = bytes(range(256))
        files = {"EMPTY.BIN": b"", "ONE.BIN": b"\0", "SMALL.BAT": CHKDSK_STUB,
                 "POOL.BIN": (pattern * 32)[:8191], "LARGE.BIN": pattern * 300}
        after, _ = session("386", "vgaonly", files, ["@ECHO OFF"], DAY)
        self.assertEqual(after, dict(files, **{"DONE.TXT": b"done\r\n"}))


class OldCpus(unittest.TestCase):
    def test_an_8086_80186_or_286_gets_the_line_and_nothing_changes(self):
        setups = [(cpu, card) for cpu in PRE_386_CPUS for card in CARDS]
        stored = with_settings(fresh(), p200="3", p204="1")
        before = {"TAVRIN.EXE": stored, "CHKDSK.BAT": CHKDSK_STUB}
        results = sessions(setups, before, to_files=False)
        for (cpu, card), (after, console) in zip(setups, results):
            with self.subTest(cputype=cpu, machine=card):
                self.assertEqual(console_runs(console), [REFUSAL.decode().replace("\r", "")] * len(TAILS),
                                 console[-2000:])
                self.assertEqual(after["STATUS.TXT"].split(), [b"2"] * len(TAILS))
                self.assertEqual(after["TAVRIN.EXE"], stored)
                self.assertEqual(set(after), set(before) | {"STATUS.TXT", "DONE.TXT"})
                self.assertNotIn("CHKDSK.LOG", after)


class Cpus386And486(unittest.TestCase):
    def test_the_same_batch_runs_tavrin(self):
        # A fresh copy on a Thursday: the first run, the help, the interval
        # 5 from today, and the override, which runs the CHKDSK stand-in.
        setups = [("386", "vgaonly"), ("486", "svga_s3")]
        before = {"TAVRIN.EXE": fresh(), "CHKDSK.BAT": CHKDSK_STUB}
        for (cpu, card), (after, _) in zip(setups, sessions(setups, before, to_files=True)):
            with self.subTest(cputype=cpu, machine=card):
                first_line = FIRST_RUN[:FIRST_RUN.index(b"\r\n") + 2]
                self.assertTrue(after["OUT1.TXT"].startswith(first_line))
                self.assertTrue(after["OUT2.TXT"].startswith(b"The syntax for TAVRIN is:\r\n"))
                self.assertEqual(after["OUT3.TXT"],
                                 b"The interval for CHKDSK has been set for 5 days.\r\n"
                                 b"Thank you for using TAVRIN.\r\n")
                self.assertEqual(after["OUT4.TXT"],
                                 b"CHKDSK stub ran\r\n5 more days for CHKDSK (Tuesday).\r\n"
                                 + BANNER)
                self.assertEqual(after["STATUS.TXT"].split(), [b"0"] * len(TAILS))
                self.assertEqual(after["CHKDSK.LOG"].count(b"ran"), 1)
                self.assertEqual(after["TAVRIN.EXE"], with_settings(fresh(), p200="5", p204="4"))
