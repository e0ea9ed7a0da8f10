"""The translator's own tests: the table's DOS program, built through
clang's MSP430 target and tools/msp430_to_8086, writes the same lines as the
host's build under DOSBox and under DOSBox-X's 8086; the builds take only
forms the translator's table states; no instruction beyond the 8086's
appears; the core translates and assembles."""

import glob
import os
import re
import subprocess
import tempfile
import unittest

import disassembly
from machines.dosbox import DosMachine
from machines.dosbox_x import DosboxXMachine

BUILD = os.environ["TRANSLATOR_BUILD"]
TABLE = os.path.join(BUILD, "table")
# Where the table program's objects and their lists of forms lie.
TABLE_OBJECTS = os.environ["TRANSLATOR_TABLE_OBJECTS"]
HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)


def host_lines():
    output = subprocess.run([os.environ["TRANSLATOR_HOST"]], check=True, capture_output=True,
                            timeout=60).stdout.decode()
    return output.splitlines()


def text_lines(data):
    return data.replace("\r", "").splitlines()


def first_difference(expected, got):
    for number, (want, have) in enumerate(zip(expected, got), 1):
        if want != have:
            return f"line {number}: host {want!r}, DOS {have!r}"
    return f"the host wrote {len(expected)} lines, the DOS program {len(got)}"


class Table(unittest.TestCase):
    def compare(self, got):
        expected = host_lines()
        self.assertEqual(expected[-1], "end")
        self.assertTrue(expected == got, first_difference(expected, got))

    def test_dosbox(self):
        m = DosMachine(self, tavrin_at=None)
        m.put(os.path.join(TABLE, "TABLE.EXE"), "TABLE.EXE")
        m.run(["TABLE > OUT.TXT"])
        self.compare(text_lines(m.read("OUT.TXT").decode()))

    def test_dosbox_x_8086(self):
        # The console, not a redirection: the emulator's old CPUs now and
        # then fail on the latter (machines/dosbox_x.py).
        m = DosboxXMachine(self, tavrin_at=None, cputype="8086", card="vgaonly")
        m.put(os.path.join(TABLE, "TABLE.EXE"), "TABLE.EXE")
        m.run(["@ECHO OFF", "ECHO table begins", "TABLE"])
        console = m.stdout.replace("\r", "")
        self.assertIn("\ntable begins\n", console)
        lines = console.split("\ntable begins\n", 1)[1].splitlines()
        self.compare(lines[:lines.index("end") + 1] if "end" in lines else lines)


def forms(folder):
    used = set()
    for path in glob.glob(os.path.join(folder, "**", "*.forms"), recursive=True):
        with open(path) as f:
            used.update(line.strip() for line in f if line.strip())
    return used


def known():
    return set(subprocess.run(["python3", os.environ["TRANSLATOR_TOOL"], "--known"], check=True,
                              capture_output=True, text=True).stdout.splitlines())


class Forms(unittest.TestCase):
    def test_the_builds_take_only_forms_the_table_states(self):
        for folder in (TABLE_OBJECTS, os.path.join(BUILD, "core_Os"),
                       os.path.join(BUILD, "core_Oz")):
            with self.subTest(folder):
                used = forms(folder)
                self.assertTrue(used)
                self.assertLessEqual(used, known())


def beyond_8086(path, stop_address=None):
    """The instructions of path's code beyond the 8086's, as objdump shows them."""
    return disassembly.beyond_8086(os.environ["TRANSLATOR_OBJDUMP"], path, stop_address)


class Disassembly(unittest.TestCase):
    def test_table_program(self):
        elf = os.path.join(TABLE, "TABLE.EXE.elf")
        self.assertEqual(beyond_8086(elf, disassembly.code_end(os.environ["TAVRIN_NM"], elf)), [])

    def test_core(self):
        for level in ("Os", "Oz"):
            for path in sorted(glob.glob(os.path.join(BUILD, f"core_{level}", "*.o"))):
                self.assertEqual(beyond_8086(path), [], path)

    def test_the_check_sees_a_186_form(self):
        with tempfile.TemporaryDirectory() as folder:
            source, path = os.path.join(folder, "a.s"), os.path.join(folder, "a.o")
            with open(source, "w") as f:
                f.write("\t.code16\n\tpush $5\n\tshl $3, %ax\n\tmov %eax, %ebx\n\tleave\n")
            subprocess.run(["as", "--32", "-o", path, source], check=True)
            self.assertEqual(len(beyond_8086(path)), 4)


def section_sizes(path):
    """Code and data bytes of an object: .text, .rodata and .data (and .bss)."""
    dump = subprocess.run([os.environ["TRANSLATOR_OBJDUMP"], "-h", path], check=True,
                          capture_output=True, text=True).stdout
    sizes = {"code": 0, "data": 0}
    for m in re.finditer(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)", dump, re.M):
        name, size = m[1], int(m[2], 16)
        if name.startswith(".text"):
            sizes["code"] += size
        elif name.startswith((".rodata", ".data", ".bss")):
            sizes["data"] += size
    return sizes


class Core(unittest.TestCase):
    def test_every_core_file_translates_at_os_and_oz(self):
        sources = [path for folder in ("run", "cli", "settings", "print", "weekday")
                   for path in glob.glob(os.path.join(TESTS, "..", folder, "*.cpp"))]
        for level in ("Os", "Oz"):
            objects = glob.glob(os.path.join(BUILD, f"core_{level}", "*.o"))
            self.assertEqual(len(objects), len(sources), level)
            total = {"code": 0, "data": 0}
            for path in objects:
                for key, size in section_sizes(path).items():
                    total[key] += size
            print(f"core at -{level}: {total['code']} bytes of 8086 code, "
                  f"{total['data']} of data")


if __name__ == "__main__":
    unittest.main()
