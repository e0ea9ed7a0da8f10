"""The differential test of the MSP430 route, in three legs: generated
functions (differential/generate.py) built for the host; at -Oz and -Os
compiled by clang's MSP430 target and run as that MSP430 code itself, in
Python (differential/msp430_run.py); and that code translated by
tools/msp430_to_8086 into DOS programs (differential/build.py) run under
DOSBox. Each leg writes one line a case of each function.

The middle leg tells whose fault a difference is. A DOS program that writes
other lines than the MSP430 code is the translator's fault, and fails the
test. MSP430 code that writes other lines than the host is clang's (the
code computes another value than the C++ means): the test names the
function and shows the lines, but does not fail on it. MSP430 code that
faults as it runs (a word at an odd address, a jump to where no instruction
is, no end) is reported the same way, unless the DOS program writes the
host's lines, which makes the fault the interpreter's; that, and what the
interpreter cannot model, fail the test, as faults of the middle leg.

What the translator refuses is left out of the DOS programs and said in
the output, by form; with REFUSALS_FAIL the test fails on any refusal."""

import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import unittest

from differential import msp430_run
from machines.dosbox import DosMachine

# The translator is being made to take every form clang emits; until then
# a refused function is left out and reported, not failed.
REFUSALS_FAIL = True

BUILD = os.environ["TRANSLATOR_DIFFERENTIAL_BUILD"]
HOST = os.environ["TRANSLATOR_DIFFERENTIAL_HOST"]
SEED_HINT = ("another set: cmake -DTAVRIN_DIFFERENTIAL_SEED=N (and TAVRIN_DIFFERENTIAL_COUNT) "
             "on the build folder, then build and run the test again")
# The MSP430 leg runs in worker processes, each level's functions dealt
# into shares, while DOSBox runs the DOS programs.
WORKERS = min(4, os.cpu_count() or 1)
SHARES_A_LEVEL = 2


def by_function(lines):
    """The lines of each function, by its name, the first word of each."""
    grouped = collections.OrderedDict()
    for line in lines:
        grouped.setdefault(line.split(" ", 1)[0], []).append(line)
    return grouped


def form_of(words):
    """What a refusal comes to, without its line and with its labels,
    registers and numbers made general: "br cannot take 'L(rN)'" and the
    like."""
    form = re.sub(r": [^:]*$", "", words) if ":" in words else words
    form = re.sub(r"\.?\bL\w*|\b[A-Za-z_]\w*\d\w*(?=[(+])", "L", form)
    return re.sub(r"\br\d+\b", "rN", re.sub(r"(?<![\w.])-?\d+\b", "N", form))


class Differential(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(BUILD, "report.json")) as f:
            cls.report = json.load(f)
        with open(os.path.join(BUILD, "functions.json")) as f:
            generated = json.load(f)
        cls.seed, cls.functions = generated["seed"], generated["functions"]
        cls.sources = {unit["name"]: unit for unit in cls.functions}
        output = subprocess.run([HOST], check=True, capture_output=True, timeout=120).stdout
        cls.host = output.decode().splitlines()
        cls.pool = concurrent.futures.ProcessPoolExecutor(max_workers=WORKERS)
        names = [unit["name"] for unit in cls.functions]
        cls.msp430_shares = {
            level: [cls.pool.submit(msp430_run.run_functions, os.path.join(BUILD, level),
                                    names[share::SHARES_A_LEVEL])
                    for share in range(SHARES_A_LEVEL)]
            for level in sorted(cls.report)}

    @classmethod
    def tearDownClass(cls):
        cls.pool.shutdown(cancel_futures=True)

    def msp430(self, level):
        """Each function's (lines, None) or (None, fault) from its MSP430
        code at the level."""
        results = {}
        for share in self.msp430_shares[level]:
            results.update(share.result())
        return results

    def test_the_host_runs_every_function(self):
        self.assertEqual(self.host[-1], "end")
        self.assertEqual(list(by_function(self.host[:-1])),
                         [unit["name"] for unit in self.functions])

    def test_refusals(self):
        for level, built in sorted(self.report.items()):
            self.assertIsNone(built["error"], level)
            refused = built["refused"]
            forms = collections.Counter(form_of(words) for words in refused.values())
            print(f"-{level}: {len(self.functions) - len(refused)} of {len(self.functions)} "
                  f"functions translated (seed {self.seed}); refused:", file=sys.stderr)
            for form, count in forms.most_common():
                example = next(name for name, words in refused.items() if form_of(words) == form)
                print(f"  {count:4} {form}, first in {example}: {refused[example]}",
                      file=sys.stderr)
            if REFUSALS_FAIL:
                self.assertEqual(refused, {}, f"-{level}: the translator refused these")

    def test_the_interpreter_models_every_function(self):
        gaps = [f"-{level} {name}: {fault}" for level in sorted(self.report)
                for name, (_, fault) in self.msp430(level).items()
                if fault and fault.startswith("unmodelled")]
        self.assertEqual(gaps, [], "the MSP430 leg cannot run these")

    def test_dos_programs_write_what_the_msp430_code_computes(self):
        machine = DosMachine(self, tavrin_at=None)
        programs = [(level, program) for level, built in sorted(self.report.items())
                    for program in built["programs"]]
        self.assertTrue(programs, "no DOS program was built")
        commands = []
        for _, program in programs:
            name = program["name"]
            machine.put(program["path"], name)
            commands.append(f"{name[:-4]} > {name[:-4]}.TXT")
        machine.run(commands)
        expected = by_function(self.host[:-1])
        compared = collections.Counter()
        dos_lines = {}
        for level, program in programs:
            name = program["name"]
            lines = machine.read(f"{name[:-4]}.TXT").decode(errors="replace").replace(
                "\r", "").splitlines()
            self.assertTrue(lines and lines[-1] == "end",
                            f"-{level} {name} did not reach its end: {lines[-3:]}")
            got = by_function(lines[:-1])
            self.assertEqual(list(got), program["functions"], f"-{level} {name}")
            for function in program["functions"]:
                dos_lines[level, function] = (name, got[function])
        translators, clangs, interpreters = [], [], []
        for level in sorted(self.report):
            for function, (msp430, fault) in self.msp430(level).items():
                host = expected[function]
                program, dos = dos_lines.get((level, function), (None, None))
                if fault:
                    # An unmodelled form fails the test of the interpreter.
                    if fault.startswith("unmodelled"):
                        pass
                    elif dos == host:
                        interpreters.append(f"-{level} {function}: {fault}")
                    else:
                        clangs.append(self.clang_fault(level, function, host, None, dos, fault))
                    continue
                if msp430 != host:
                    clangs.append(self.clang_fault(level, function, host, msp430, dos))
                if dos is not None:
                    compared[level] += 1
                    if dos != msp430:
                        translators.append(self.translator_fault(level, program, function,
                                                                 host, msp430, dos))
        for level, count in sorted(compared.items()):
            print(f"-{level}: {count} functions compared under DOSBox with their MSP430 code",
                  file=sys.stderr)
        if clangs:
            print(f"{len(clangs)} of clang's faults, which the DOS programs are not held to "
                  f"(seed {self.seed}):\n\n" + "\n\n".join(clangs), file=sys.stderr)
        failures = []
        if interpreters:
            failures.append(f"{len(interpreters)} MSP430 runs fault where the host and the DOS "
                            f"program agree, the interpreter's faults:\n" +
                            "\n".join(interpreters))
        if translators:
            failures.append(f"{len(translators)} differ from their MSP430 code, the "
                            f"translator's faults:\n\n" + "\n\n".join(translators))
        if failures:
            self.fail("\n\n".join(failures))

    def translator_fault(self, level, program, function, host, msp430, dos):
        lines = [f"-{level}: {function} in {program} writes other lines than its MSP430 code "
                 f"computes: the translator's fault (seed {self.seed}; {SEED_HINT}):"]
        if dos == host:
            lines.append("(the DOS program writes the host's lines: the translator differs from "
                         "the MSP430 where clang's code is wrong, or the interpreter is wrong)")
        lines += self.side_by_side(host=host, MSP430=msp430, DOS=dos)
        folder = os.path.join(BUILD, level)
        lines.append(f"its MSP430 and 8086 code: {folder}/functions.msp430.s and the "
                     f"program{program[2:-4]}.8086.s there; its source:")
        lines.append(self.sources[function]["source"])
        return "\n".join(lines)

    def clang_fault(self, level, function, host, msp430, dos, fault=None):
        if fault:
            said = f"-{level}: {function}'s MSP430 code faults: {fault}"
        else:
            said = (f"-{level}: {function}'s MSP430 code computes other lines than the host "
                    f"writes: clang's fault, not the translator's")
        agrees = ("; not in a DOS program" if dos is None else
                  "; the DOS program writes what the MSP430 code computes" if dos == msp430
                  else "")
        lines = [f"{said} (seed {self.seed}{agrees}):"]
        legs = {"host": host, "MSP430": msp430 or []}
        lines += self.side_by_side(**legs, **({} if dos is None else {"DOS": dos}))
        lines.append(f"its MSP430 code: {os.path.join(BUILD, level)}/functions.msp430.s; "
                     f"its source:")
        lines.append(self.sources[function]["source"])
        return "\n".join(lines)

    @staticmethod
    def side_by_side(**legs):
        """The lines of the cases where the legs differ, each leg's in
        turn."""
        shown = []
        for case in range(max(map(len, legs.values()))):
            seen = [(leg, lines[case] if case < len(lines) else "")
                    for leg, lines in legs.items()]
            if len({line for _, line in seen}) > 1:
                shown += [f"  {leg:<6} {line!r}" for leg, line in seen]
        return shown


if __name__ == "__main__":
    unittest.main()
