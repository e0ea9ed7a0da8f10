"""TAVRIN.EXE on the CPUs of old PCs and later ones, run under DOSBox-X (the
emulators package's build, run by node): an 8086, 80186 or 286, each with a
CGA, a Hercules and a VGA card, a 386 and a 486 run the same batch alike.
The disassembly test says which instruction broke the 8086's rule; this says
whether the PC runs it. The cases shared with the other DOS machines run in
test_dosbox_x_cases.py on the set-ups this folder's CMakeLists.txt lists."""

import unittest

from dos_cases import BANNER, FIRST_RUN
from machines.batch import errorlevel_lines, side_by_side
from machines.build import fresh
from machines.contract import CHKDSK_BATCH
from machines.dosbox_x import PRE_386_CPUS, session
from tavrin_files import with_settings

CHKDSK_STUB = CHKDSK_BATCH
TAILS = ["", "/", "5", "O"]
CARDS = ["cga", "hercules", "vgaonly"]
DAY = 4  # a Thursday


def batch():
    """TAVRIN with each tail, its output in OUTn.TXT."""
    lines = []
    for run, tail in enumerate(TAILS, 1):
        lines += [f"TAVRIN {tail} > OUT{run}.TXT", *errorlevel_lines(run)]
    return ["@ECHO OFF", *lines]


def sessions(setups, files):
    return side_by_side(lambda setup: session(*setup, files, batch(), DAY), setups)


class HandedFiles(unittest.TestCase):
    def test_each_file_reaches_drive_c_as_exactly_its_bytes(self):
        # Sizes below and above Node's 8 KiB buffer pool, every byte value,
        # and an empty file; a batch that touches none of them.
        pattern = bytes(range(256))
        files = {"EMPTY.BIN": b"", "ONE.BIN": b"\0", "SMALL.BAT": CHKDSK_STUB,
                 "POOL.BIN": (pattern * 32)[:8191], "LARGE.BIN": pattern * 300}
        after, _ = session("386", "vgaonly", files, ["@ECHO OFF"], DAY)
        self.assertEqual(after, dict(files, **{"DONE.TXT": b"done\r\n"}))


class EveryCpu(unittest.TestCase):
    def test_the_same_batch_runs_tavrin_on_every_cpu_and_card(self):
        # A fresh copy on a Thursday: the first run, the help, the interval
        # 5 from today, and the override, which runs the CHKDSK stand-in.
        setups = ([(cpu, card) for cpu in PRE_386_CPUS for card in CARDS]
                  + [("386", "vgaonly"), ("486", "svga_s3")])
        before = {"TAVRIN.EXE": fresh(), "CHKDSK.BAT": CHKDSK_STUB}
        for (cpu, card), (after, _) in zip(setups, sessions(setups, before)):
            with self.subTest(cputype=cpu, machine=card):
                self.assertEqual(after["OUT1.TXT"], FIRST_RUN)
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
