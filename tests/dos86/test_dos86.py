"""dos86/TAVRIN.EXE, the build for the 8086 through the MSP430 route: the
cases shared with the other DOS machines (dos_cases.py) on DOSBox, and its
code and the helpers' checked for instructions beyond the 8086's."""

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
    # The test helpers that every DOS machine runs, the 8086 too; HALVES.EXE
    # changes the upper halves of the 386's registers, and is 386 code.
    HELPERS_FOR_8086 = ["SCREEN.EXE", "EATMEM.EXE", "HOLE.EXE", "VECTOR.EXE", "FAKEDOS.EXE",
                        "CHKSTUB.EXE", "FREEMEM.EXE", "TICKS.EXE"]
    HELPER_FOR_386 = "HALVES.EXE"

    def test_no_instruction_beyond_the_8086s(self):
        elf, objdump = built("TAVRIN.EXE.elf"), os.environ["TAVRIN_OBJDUMP"]
        stop = code_end(elf)
        self.assertGreater(len(list(disassembly.instructions(objdump, elf, stop))), 1000)
        self.assertEqual(disassembly.beyond_8086(objdump, elf, stop), [])

    def test_the_helpers_are_8086_code_but_halves(self):
        objdump = os.environ["TAVRIN_OBJDUMP"]

        def beyond(name):
            elf = built(f"{name}.elf")
            stop = code_end(elf)
            self.assertGreater(len(list(disassembly.instructions(objdump, elf, stop))), 20)
            return disassembly.beyond_8086(objdump, elf, stop)

        for name in self.HELPERS_FOR_8086:
            with self.subTest(helper=name):
                self.assertEqual(beyond(name), [])
        self.assertTrue(any("%e" in line for line in beyond(self.HELPER_FOR_386)))
