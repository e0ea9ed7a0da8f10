"""The differential test of the MSP430 route: generated functions
(differential/generate.py), built for the host and, at -Oz and -Os, through
clang's MSP430 target and tools/msp430_to_8086 into DOS programs
(differential/build.py), write the same lines under DOSBox as on the host.

What the translator refuses is left out of the DOS programs and said in
the output, by form; with REFUSALS_FAIL the test fails on any refusal."""

import collections
import json
import os
import re
import subprocess
import sys
import unittest

from machines.dosbox import DosMachine

# The translator is being made to take every form clang emits; until then
# a refused function is left out and reported, not failed.
REFUSALS_FAIL = True

BUILD = os.environ["TRANSLATOR_DIFFERENTIAL_BUILD"]
HOST = os.environ["TRANSLATOR_DIFFERENTIAL_HOST"]
SEED_HINT = ("another set: cmake -DTAVRIN_DIFFERENTIAL_SEED=N (and TAVRIN_DIFFERENTIAL_COUNT) "
             "on the build folder, then build and run the test again")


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

    def test_dos_programs_write_the_host_lines(self):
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
        differences = []
        for level, program in programs:
            name = program["name"]
            lines = machine.read(f"{name[:-4]}.TXT").decode(errors="replace").replace(
                "\r", "").splitlines()
            self.assertTrue(lines and lines[-1] == "end",
                            f"-{level} {name} did not reach its end: {lines[-3:]}")
            got = by_function(lines[:-1])
            for function in program["functions"]:
                compared[level] += 1
                if got.get(function) != expected[function]:
                    differences.append(self.difference(level, name, function,
                                                       expected[function],
                                                       got.get(function, [])))
            self.assertEqual(list(got), program["functions"], f"-{level} {name}")
        for level, count in sorted(compared.items()):
            print(f"-{level}: {count} functions compared under DOSBox", file=sys.stderr)
        if differences:
            self.fail(f"{len(differences)} differ:\n\n" + "\n\n".join(differences))

    def difference(self, level, program, function, expected, got):
        lines = [f"-{level}: {function} in {program} writes other lines than on the host "
                 f"(seed {self.seed}; {SEED_HINT}):"]
        for want, have in zip(expected, got + [""] * len(expected)):
            if want != have:
                lines.append(f"  host {want!r}\n  DOS  {have!r}")
        folder = os.path.join(BUILD, level)
        lines.append(f"its MSP430 and 8086 code: {folder}/functions.msp430.s and the "
                     f"program{program[2:-4]}.8086.s there; its source:")
        lines.append(self.sources[function]["source"])
        return "\n".join(lines)


if __name__ == "__main__":
    unittest.main()
