"""The cases shared with the other DOS machines (dos_cases.py), on the
DOSBox-X PC of the tests' set-up (TAVRIN_DOSBOX_X_CPU, _CARD): each case
class whose NEEDS the set-up offers, or of those only the ones that
TAVRIN_DOSBOX_X_CLASSES names (blanks between them), for a set-up that runs
a smaller set."""

import os

import dos_cases
from machines.dosbox_x import DosboxXMachine

_cases = dos_cases.suites(DosboxXMachine, __name__)
_chosen = os.environ.get("TAVRIN_DOSBOX_X_CLASSES", "").split()
_unknown = set(_chosen) - set(_cases)
if _unknown:
    raise ValueError(f"TAVRIN_DOSBOX_X_CLASSES names no case class {sorted(_unknown)}")
globals().update({name: case for name, case in _cases.items() if not _chosen or name in _chosen})
