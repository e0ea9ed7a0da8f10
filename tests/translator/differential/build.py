#!/usr/bin/env python3
"""Builds the generated functions through the MSP430 route into DOS
programs, at each optimisation level, keeping out what the translator
refuses.

clang compiles functions.cpp to MSP430 assembly, each function and datum in
a section of its own; the assembly is cut into one piece a generated
function (with its helpers, globals and runner, all named after it) and the
pieces they share. The translator is run on a few functions' pieces at a
time: a function whose piece it refuses is left out, with the line and
form it named, and so is one that calls a helper the runtime lacks. The
functions that remain are shared out among DOS programs of at most about
BUDGET bytes each, as each is one 64 KiB segment; each program runs its
functions' runners in turn. Every step is the one that makes every DOS
program (dos_steps.py), and the programs start as the translator's table
does.

  python3 -m differential.build --output DIR [options]

writes DIR/report.json: for each level, the programs with their
functions, and the functions refused with the translator's words."""

import argparse
import concurrent.futures
import json
import os
import re
import sys

from dos_steps import DosSteps, StepFailed

UNIT = re.compile(r"^(f\d+)(?:_|$)")
# The bytes of a program's own functions; the start-up, the support code,
# the runtime and the stack come on top.
BUDGET = 40000
BATCH = 8
# The stack of each program, as the translator's table has.
STACK_SIZE = 4096


def unit_of(symbol):
    m = UNIT.match(symbol)
    return m[1] if m else None


def split(lines):
    """The assembly as the pieces of each function, in order, and the shared
    rest: (common, {unit: [lines]}, order of units)."""
    common, units, order = [], {}, []
    owner = None
    for raw in lines:
        line = raw.split(";", 1)[0].strip() if '"' not in raw else raw.strip()
        words = line.replace(",", " ").split()
        this = owner
        if words[:1] == [".section"] or words[:1] in ([".text"], [".data"], [".bss"]):
            name = words[1] if len(words) > 1 and words[0] == ".section" else ""
            parts = name.split(".", 2)
            owner = this = unit_of(parts[2]) if len(parts) == 3 else None
        elif words[:1] and words[0] in (".globl", ".type", ".size", ".weak", ".local") and \
                len(words) > 1:
            this = unit_of(words[1])
        if this is None:
            common.append(raw)
        else:
            if this not in units:
                units[this] = []
                order.append(this)
            units[this].append(raw)
    return common, units, order


def estimated_size(lines):
    """About the bytes of a function's 8086 code and data: four an MSP430
    instruction, as measured, and its data as they are."""
    size = 0
    for line in lines:
        line = line.split(";", 1)[0].strip()
        if not line or line.endswith(":"):
            continue
        word, _, rest = line.partition("\t")
        items = len(rest.split(","))
        size += {".short": 2 * items, ".long": 4 * items, ".byte": items,
                 ".zero": int(rest) if rest.isdigit() else 0,
                 ".asciz": len(rest)}.get(word, 0 if word.startswith(".") else 4)
    return size


class Level:
    """One optimisation level's build in its own folder."""

    def __init__(self, args, level, steps):
        self.args, self.level, self.steps = args, level, steps
        self.folder = os.path.join(args.output, level)
        os.makedirs(self.folder, exist_ok=True)
        self.refused = {}

    def path(self, name):
        return os.path.join(self.folder, name)

    def compile(self, source, name):
        output = self.path(name + ".msp430.s")
        self.steps.compile(source, output, self.level)
        with open(output) as f:
            return f.readlines()

    def translate(self, lines, name, assemble=True):
        """Translates and assembles lines as name: None, or the refusal as
        (line number in lines, the translator's words)."""
        source, translated, obj = (self.path(name + ext) for ext in (".msp430.s", ".8086.s",
                                                                      ".o"))
        with open(source, "w") as f:
            f.writelines(lines)
        result = self.steps.translate(source, translated, check=False)
        if result.returncode:
            said = result.stderr.strip()
            m = re.search(re.escape(source) + r":(\d+): (.*)", said)
            return (int(m[1]), m[2]) if m else (None, said[-500:] or "the translator failed")
        if assemble:
            self.steps.assemble(translated, obj)
        return None

    def batch(self, number, names, units):
        """Translates the functions of names together; the one refused is
        left out, and those after it are tried again (those before it
        translated)."""
        attempt = 0
        while names:
            lines, owners = [], []
            for name in names:
                lines += units[name]
                owners += [name] * len(units[name])
            refusal = self.translate(lines, f"batch{number}_{attempt}", assemble=False)
            attempt += 1
            if refusal is None:
                return
            line, words = refusal
            if line is None:
                for name in names:
                    self.refused[name] = words
                return
            self.refused[owners[line - 1]] = words
            names = names[names.index(owners[line - 1]) + 1:]

    def build(self, pool):
        functions = self.compile(self.args.functions, "functions")
        support = self.compile(self.args.support, "support")
        report = {"programs": [], "refused": {}, "error": None}
        refusal = self.translate(support, "support")
        common, units, order = split(functions)
        refusal = refusal or self.translate(common, "common")
        if refusal:
            report["error"] = f"the shared code is refused: {refusal[1]}"
            return report
        batches = [order[i:i + BATCH] for i in range(0, len(order), BATCH)]
        list(pool.map(lambda item: self.batch(item[0], item[1], units), enumerate(batches)))
        self.missing_helpers(functions, support, units, order)
        report["refused"] = {name: self.refused[name] for name in order if name in self.refused}
        kept = [name for name in order if name not in self.refused]
        programs, size = [[]], 0
        for name in kept:
            if programs[-1] and size + estimated_size(units[name]) > BUDGET:
                programs.append([])
                size = 0
            programs[-1].append(name)
            size += estimated_size(units[name])
        for number, names in enumerate(programs, 1):
            if not names:
                continue
            exe = f"D{self.level[1].upper()}{number}.EXE"
            lines = list(common)
            for name in names:
                lines += units[name]
            refusal = self.translate(lines, f"program{number}")
            if refusal:
                report["error"] = f"{exe}: the functions that each translated do not together: " \
                                  f"{refusal[1]}"
                return report
            self.link(number, names, exe)
            report["programs"].append({"name": exe, "path": self.path(exe), "functions": names})
        return report

    def missing_helpers(self, functions, support, units, order):
        """Leaves out each function that calls what nothing defines: a
        run-time helper that runtime.S lacks."""
        defined = set()
        for lines in (functions, support):
            defined |= set(re.findall(r"^([A-Za-z_.][\w$.]*):", "".join(lines), re.M))
        with open(self.steps.runtime) as f:
            for names in re.findall(r"^\s*\.globl\s+(.*)$", f.read(), re.M):
                defined |= {name.strip() for name in names.split(",")}
        for name in order:
            if name in self.refused:
                continue
            text = "".join(line.split(";", 1)[0] for line in units[name])
            used = set(re.findall(r"[#&]([A-Za-z_][\w$.]*)", text)) | set(
                re.findall(r"(?<![\w$.])([A-Za-z_.][\w$.]*)\(r\d+\)", text))
            missing = sorted(used - defined)
            if missing:
                self.refused[name] = f"calls {', '.join(missing)}, which runtime.S does not define"

    def link(self, number, names, exe):
        """The program of the functions of names: their runners called in
        turn by TableMain, which the start-up's C++ calls."""
        driver = self.path(f"main{number}.s")
        with open(driver, "w") as f:
            f.write("\t.code16\n\t.arch i8086\n\t.text\n\t.globl TableMain\nTableMain:\n")
            f.writelines(f"\tcall {name}_run\n" for name in names)
            f.write("\tjmp Finish\n")
        self.steps.assemble(driver, self.path(f"main{number}.o"))
        start_up_assembly, start_up_cpp = self.args.start_up_objects
        objects = [start_up_assembly, self.path(f"main{number}.o"),
                   self.path(f"program{number}.o"), self.path("support.o"), start_up_cpp,
                   self.args.runtime_object]
        self.steps.link(objects, self.path(exe), STACK_SIZE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("output", "functions", "support", "steps"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--start-up", nargs=2, required=True, metavar=("ASSEMBLY", "CPP"),
                        help="the programs' start-up: its assembly, then the C++ that it calls")
    parser.add_argument("--level", action="append", default=[],
                        help="an optimisation level without its dash: Oz, Os")
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    steps = DosSteps(args.steps)
    assembly, cpp = args.start_up
    try:
        args.start_up_objects = [steps.assemble_source(assembly, args.output),
                                 steps.separate_object(cpp, args.output)]
        args.runtime_object = steps.assemble_source(steps.runtime, args.output)
        levels = args.level or ["Oz"]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool, \
                concurrent.futures.ThreadPoolExecutor(max_workers=len(levels)) as outer:
            builds = {level: outer.submit(Level(args, level, steps).build, pool)
                      for level in levels}
            report = {level: build.result() for level, build in builds.items()}
    except StepFailed as failure:
        sys.exit(f"build.py: {failure}")
    with open(os.path.join(args.output, "report.json"), "w") as f:
        json.dump(report, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
