"""The program's and the helpers' bytes, checked without a machine: each
file the very bytes whose code is checked, no instruction beyond the 8086's,
and every INT but the entry's and EXEC's through the one way into DOS and
the BIOS."""

import os
import struct
import unittest

import disassembly
from machines.build import built


def code_symbols(elf):
    return disassembly.code_symbols(os.environ["TAVRIN_NM"], elf)


def code_end(elf):
    return disassembly.code_end(os.environ["TAVRIN_NM"], elf)


# The test helpers that every DOS machine runs, the 8086 too; HALVES.EXE
# changes the upper halves of the 386's registers, and is 386 code.
HELPERS_FOR_8086 = ["SCREEN.EXE", "EATMEM.EXE", "HOLE.EXE", "VECTOR.EXE", "FAKEDOS.EXE",
                    "CHKSTUB.EXE", "FREEMEM.EXE", "TICKS.EXE", "SERMARK.EXE"]
HELPER_FOR_386 = "HALVES.EXE"

# ELF's program header type of a segment that a loader puts into memory.
PT_LOAD = 1


def loadable_bytes(elf_path):
    """What a 32-bit little-endian ELF file's loadable segments hold in the
    file, each at its load address, from address 0 on: the bytes a loader
    puts into memory, without the zeros it adds past them."""
    with open(elf_path, "rb") as f:
        elf = f.read()
    assert elf[:6] == b"\x7fELF\x01\x01", f"{elf_path} is no 32-bit little-endian ELF file"
    # The program header table: where it lies, its entries' size and number.
    (table,) = struct.unpack_from("<I", elf, 0x1C)
    entry_size, entries = struct.unpack_from("<HH", elf, 0x2A)
    image = bytearray()
    for index in range(entries):
        kind, offset, _, load_address, size = struct.unpack_from("<5I", elf,
                                                                 table + index * entry_size)
        if kind == PT_LOAD and size:
            image.extend(bytes(max(0, load_address + size - len(image))))
            image[load_address:load_address + size] = elf[offset:offset + size]
    return bytes(image)


def mz_length(program):
    """The file length that an MZ header gives DOS: its pages of 512 bytes,
    the last holding the bytes it names (all of them for 0)."""
    last_page, pages = struct.unpack_from("<HH", program, 2)
    return (pages - 1) * 512 + (last_page or 512)


class Shipped(unittest.TestCase):
    def test_each_program_is_the_loadable_bytes_of_its_checked_elf_file(self):
        for name in ["TAVRIN.EXE"] + HELPERS_FOR_8086 + [HELPER_FOR_386]:
            with self.subTest(program=name):
                with open(built(name), "rb") as f:
                    program = f.read()
                self.assertEqual(program, loadable_bytes(built(f"{name}.elf")))
                self.assertEqual(program[:2], b"MZ")
                self.assertEqual(mz_length(program), len(program))


class Disassembly(unittest.TestCase):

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

        for name in HELPERS_FOR_8086:
            with self.subTest(helper=name):
                self.assertEqual(beyond(name), [])
        self.assertTrue(any("%e" in line for line in beyond(HELPER_FOR_386)))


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
