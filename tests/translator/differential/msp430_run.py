"""The generated functions run as clang's MSP430 code itself, in Python
(msp430_program.py): one level's assembly cut as build.py cuts it, the
support code and the shared pieces loaded once, then each function's piece
on its own after them; its runner is called and then Finish, as a DOS
program calls them. What the lines come to is what the MSP430 code
computes, whatever the C++ means: the host's lines differing from them is
clang's fault, the DOS program's the translator's."""

import os

import msp430_program
from differential.build import split


def run_functions(folder, names):
    """Each function of names, from folder's functions.msp430.s and
    support.msp430.s, to (its lines, None), or (None, the fault) when its
    run faults, or (None, "unmodelled: " and the gap) when the interpreter
    lacks what the code holds."""
    program = msp430_program.Program()
    with open(os.path.join(folder, "support.msp430.s")) as f:
        program.load(f.readlines(), "support", "support.msp430.s")
    with open(os.path.join(folder, "functions.msp430.s")) as f:
        common, units, _ = split(f.readlines())
    program.load(common, "functions", "functions.msp430.s, shared")
    shared = program.mark()
    results = {}
    for name in names:
        program.back_to(shared)
        try:
            program.load(units[name], "functions", f"functions.msp430.s, {name}'s piece")
            lines = program.run(f"{name}_run", "Finish").decode(errors="replace").splitlines()
        except msp430_program.Unmodelled as e:
            results[name] = (None, f"unmodelled: {e}")
            continue
        except msp430_program.Fault as e:
            results[name] = (None, str(e))
            continue
        if lines[-1:] != ["end"]:
            results[name] = (None, f"Finish did not write the end line: {lines[-3:]}")
        else:
            results[name] = (lines[:-1], None)
    return results
