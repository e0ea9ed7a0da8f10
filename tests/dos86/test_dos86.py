"""dos86/TAVRIN.EXE, the build for the 8086 through the MSP430 route: the
cases shared with the other DOS machines (dos_cases.py) on DOSBox, and its
code checked for instructions beyond the 8086's."""

import os
import re
import subprocess
import unittest

import disassembly
import dos_cases
from machines.build import built
from machines.dosbox import DosMachine

cases = dos_cases.suites(DosMachine, __name__)
# The 8086's code is larger: the held memory's bound for it, 12 KiB.
cases["Memory"].HELD_LIMIT = 12 * 1024
globals().update(cases)


def code_end(elf):
    """The address where the program's code ends and its data begins."""
    symbols = subprocess.run([os.environ["TAVRIN_NM"], elf], check=True, capture_output=True,
                             text=True).stdout
    return int(re.search(r"^([0-9a-f]+) \S code_end$", symbols, re.M)[1], 16)


class Disassembly(unittest.TestCase):
    def test_no_instruction_beyond_the_8086s(self):
        elf, objdump = built("TAVRIN.EXE.elf"), os.environ["TAVRIN_OBJDUMP"]
        stop = code_end(elf)
        self.assertGreater(len(list(disassembly.instructions(objdump, elf, stop))), 1000)
        self.assertEqual(disassembly.beyond_8086(objdump, elf, stop), [])
