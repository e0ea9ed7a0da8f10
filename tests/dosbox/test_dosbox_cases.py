"""The cases that every DOS machine shares (tests/dos_cases.py), alone, under
DOSBox: for a TAVRIN.EXE that another clang built, which TAVRIN_DOS_PROGRAM
names, beside this build's helpers."""

import dos_cases
from machines.dosbox import DosMachine

globals().update(dos_cases.suites(DosMachine, __name__))
