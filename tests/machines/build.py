"""The DOS programs of the build that the tests and the benchmarks run:
found in the folder TAVRIN_DOS_DIR names (CTest sets it) when first asked
for, never at import, so that a module using this imports anywhere.
TAVRIN_DOS_PROGRAM, where set, names another TAVRIN.EXE to run beside the
same helpers: one built by another compiler."""

import functools
import os


def built(name):
    """The path of a file of the DOS build: TAVRIN.EXE, a test helper's EXE,
    TAVRIN.ZIP."""
    if name == "TAVRIN.EXE" and os.environ.get("TAVRIN_DOS_PROGRAM"):
        return os.environ["TAVRIN_DOS_PROGRAM"]
    return os.path.join(os.environ["TAVRIN_DOS_DIR"], name)


@functools.cache
def fresh():
    """TAVRIN.EXE as built, never run: its settings unset."""
    with open(built("TAVRIN.EXE"), "rb") as f:
        return f.read()


def header_size():
    """The bytes of TAVRIN.EXE's MZ header: its paragraphs, at offset 8."""
    return int.from_bytes(fresh()[8:10], "little") * 16
