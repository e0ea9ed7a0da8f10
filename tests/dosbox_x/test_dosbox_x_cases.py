"""The cases shared with the other DOS machines (dos_cases.py), on the
DOSBox-X PC of the tests' set-up (TAVRIN_DOSBOX_X_CPU, _CARD): each case
class whose NEEDS the set-up offers."""

import dos_cases
from machines.dosbox_x import DosboxXMachine

globals().update(dos_cases.suites(DosboxXMachine, __name__))
