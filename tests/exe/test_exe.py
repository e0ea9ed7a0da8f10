"""The program's and the helpers' bytes, checked without a machine: no
instruction beyond the 8086's, and every INT but the entry's and EXEC's
through the one way into DOS and the BIOS."""

import os
import re
import subprocess
import unittest

import disassembly
from machines.build import built


def code_symbols(elf):
    """{name: address} of the program's global code symbols, code_end among
    them, where its code ends and its data begins."""
    listed = subprocess.run([os.environ["TAVRIN_NM"], elf], check=True, capture_output=True,
                            text=True).stdout
    return {name: int(address, 16)
            for address, kind, name in re.findall(r"^([0-9a-f]+) ([TW]) (\S+)$", listed, re.M)}


def code_end(elf):
    return code_symbols(elf)["code_end"]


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


class Interrupts(unittest.TestCase):
    def test_every_int_but_the_entry_and_exec_goes_through_the_one_way_in(self):
        # Every INT of the code goes through the two routines of the one way
        # into DOS and the BIOS, which keep what the compiled code relies on.
        # The exceptions: the entry, before that code may run (the version,
        # the refusal line, its end), and EXEC, after which SS:SP must come
        # back first.
        elf = built("TAVRIN.EXE.elf")
        symbols = code_symbols(elf)
        routines = sorted((address, name) for name, address in symbols.items()
                          if address < symbols["code_end"])
        found = []
        for _, text, line in disassembly.instructions(os.environ["TAVRIN_OBJDUMP"], elf,
                                                      symbols["code_end"]):
            if text.startswith("int "):
                address = int(line.split(":")[0], 16)
                routine = [name for start, name in routines if start <= address][-1]
                found.append((routine, text.split()[-1]))
        self.assertEqual(sorted(found), sorted([("_start", "$0x21")] * 3 + [
            ("dos_unchecked", "$0x21"), ("bios", "$0x10"), ("dos_exec", "$0x21")]))
