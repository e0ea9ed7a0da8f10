"""The instructions of a program's code beyond the 8086's, as objdump shows
them, and where a DOS program's code ends."""

import re
import subprocess

# Opcodes an 8086 does not know or takes for others: 186 and later forms
# (push immediate, shifts by an immediate, imul immediate, pusha, popa,
# bound, ins, outs, enter, leave), two-byte opcodes (0Fh is POP CS on an
# 8086), and the 386's operand, address and FS/GS prefixes.
NOT_8086 = {0x0F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C,
            0x6D, 0x6E, 0x6F, 0xC0, 0xC1, 0xC8, 0xC9}
PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}


def instructions(objdump, path, stop_address=None):
    """Each instruction of path's code sections, up to stop_address where
    the code gives way to data: (its bytes, its text, the line)."""
    command = [objdump, "-d", "-m", "i8086", path]
    if stop_address is not None:
        command.insert(1, f"--stop-address={stop_address}")
    dump = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    for line in dump.splitlines():
        m = re.match(r"\s*[0-9a-f]+:\t((?:[0-9a-f]{2} )+)\s*\t?(.*)", line)
        if m:
            yield [int(byte, 16) for byte in m[1].split()], m[2], line.strip()


def beyond_8086(objdump, path, stop_address=None):
    """The lines of the instructions beyond the 8086's."""
    found = []
    for codes, text, line in instructions(objdump, path, stop_address):
        while codes and codes[0] in PREFIXES:
            codes.pop(0)
        if (codes and codes[0] in NOT_8086) or re.search(r"%e[a-z]{2}|%[fg]s", text):
            found.append(line)
    return found


def code_symbols(nm, elf):
    """{name: address} of a DOS program's global code symbols, code_end
    among them, where its code ends and its data begins."""
    listed = subprocess.run([nm, elf], check=True, capture_output=True, text=True).stdout
    return {name: int(address, 16)
            for address, kind, name in re.findall(r"^([0-9a-f]+) ([TW]) (\S+)$", listed, re.M)}


def code_end(nm, elf):
    return code_symbols(nm, elf)["code_end"]
