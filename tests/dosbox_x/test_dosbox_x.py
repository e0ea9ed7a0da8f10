"""TAVRIN.EXE on the CPUs of old PCs, run under DOSBox-X (the emulators
package's build, run by node): an 8086, 80186 or 286 gets the refusal line
and ERRORLEVEL 2 and nothing changes, on a CGA, a Hercules and a VGA card;
an 80386 and an 80486 run TAVRIN as DOSBox does. The disassembly test of the
entry code says which instruction broke the rule; this says whether the PC
hangs."""

import base64
import json
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dos"))

from boots import DidNotStart, boot  # noqa: E402
from dos_build import fresh  # noqa: E402
from dos_cases import BANNER, FIRST_RUN, NEEDS, errorlevel_lines, side_by_side  # noqa: E402
from tavrin_files import DATES, with_settings  # noqa: E402

NODE_MODULES = os.environ["TAVRIN_DOSBOX_X_MODULES"]
SESSION_JS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session.js")
TIMEOUT = int(os.environ.get("DOSBOX_X_TIMEOUT", "60"))

CHKDSK_STUB = b"@ECHO OFF\r\nECHO CHKDSK stub ran\r\nECHO ran>>C:\\CHKDSK.LOG\r\n"
TAILS = ["", "/", "5", "O"]
PRE_386_CPUS = ["8086", "80186", "286"]
CARDS = ["cga", "hercules", "vgaonly"]
DAY = 4  # a Thursday

CONFIG = """[dosbox]
machine={machine}
[cpu]
cputype={cputype}
[autoexec]
mount c . > NUL
c:
ECHO batch>{started}
DATE {date}
{commands}
ECHO done>DONE.TXT
"""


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


# The emulator itself, not the PC it emulates, sometimes stops with a
# WebAssembly error ("null function or function signature mismatch"). On
# the CPUs before the 386 it came from a program's output redirected to a
# file, in one session of ten or more on a loaded machine, and never from
# output to the console (none in 72 sessions of four runs each, against 13
# in 48 with redirection, 24 at once on 15 CPUs): the old CPUs' runs write
# to the console. A session whose emulator failed before its batch began is
# run once more, as any machine that did not start; one whose batch had
# begun fails, whatever failed.
NODE = os.environ.get("TAVRIN_NODE") or "node"
BATCH_STARTED = "BATCH.MRK"


def session(cputype, machine, files, commands):
    """One DOSBox-X session of the batch lines commands over drive C:
    holding files; gives the files of C: afterwards and what the console
    showed."""
    year, month, day = DATES[DAY].split()[0].split("-")
    conf = CONFIG.format(machine=machine, cputype=cputype, date=f"{month}/{day}/{year}",
                         started=BATCH_STARTED, commands="\n".join(commands))
    job = {"conf": conf, "started": BATCH_STARTED, "done": "DONE.TXT", "seconds": TIMEOUT,
           "files": {name: base64.b64encode(data).decode() for name, data in files.items()}}
    name = f"DOSBox-X ({cputype}, {machine})"
    result = boot(name, lambda: run_session(name, job))
    after = {name: base64.b64decode(data) for name, data in result["files"].items()}
    del after[BATCH_STARTED]
    return after, result["stdout"]


def run_session(name, job):
    process = subprocess.Popen([NODE, SESSION_JS], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, NODE_PATH=NODE_MODULES),
                               start_new_session=True)
    try:
        out, errors = process.communicate(json.dumps(job).encode(), timeout=TIMEOUT + 30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise AssertionError(f"{name}: the session did not end") from None
    result = json.loads(out or b"{}")
    if process.returncode != 0:
        failure = f"{name} failed: {errors.decode().strip()}"
        if not result.get("started"):
            raise DidNotStart(failure)
        raise AssertionError(failure)
    if not result["finished"]:
        raise AssertionError(f"{name}: the batch did not reach its end within {TIMEOUT} s:\n"
                             f"{result['stdout'][-2000:]}")
    return result


def sessions(setups, files, to_files):
    return side_by_side(lambda setup: session(*setup, files, batch(to_files)), setups)


class HandedFiles(unittest.TestCase):
    def test_each_file_reaches_drive_c_as_exactly_its_bytes(self):
        # Sizes below and above Node's 8 KiB buffer pool, every byte value,
        # and an empty file; a batch that touches none of them.
        pattern = bytes(range(256))
        files = {"EMPTY.BIN": b"", "ONE.BIN": b"\0", "SMALL.BAT": CHKDSK_STUB,
                 "POOL.BIN": (pattern * 32)[:8191], "LARGE.BIN": pattern * 300}
        after, _ = session("386", "vgaonly", files, ["@ECHO OFF"])
        self.assertEqual(after, dict(files, **{"DONE.TXT": b"done\r\n"}))


class OldCpus(unittest.TestCase):
    def test_an_8086_80186_or_286_gets_the_line_and_nothing_changes(self):
        setups = [(cpu, card) for cpu in PRE_386_CPUS for card in CARDS]
        stored = with_settings(fresh(), p200="3", p204="1")
        before = {"TAVRIN.EXE": stored, "CHKDSK.BAT": CHKDSK_STUB}
        results = sessions(setups, before, to_files=False)
        for (cpu, card), (after, console) in zip(setups, results):
            with self.subTest(cputype=cpu, machine=card):
                self.assertEqual(console_runs(console), [NEEDS.decode().replace("\r", "")] * len(TAILS),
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
