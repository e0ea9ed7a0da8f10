"""The steps by which every DOS program is made, for the translator's tests
that build programs of their own as they run: each step's command as
cmake/DosProgram.cmake states it, read from the file its dos_write_steps
writes, and the step's files after it as DosProgram.cmake's functions put
them."""

import json
import os
import subprocess


class StepFailed(Exception):
    """A step that did not make its output: the command and what it said."""


class DosSteps:
    def __init__(self, path):
        with open(path) as f:
            self.commands = json.load(f)
        # Every program's helpers, linked last.
        self.runtime = self.commands["runtime"]

    def run(self, step, *arguments, check=True):
        command = self.commands[step] + list(arguments)
        result = subprocess.run(command, capture_output=True, text=True)
        if check and result.returncode:
            raise StepFailed(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
        return result

    def compile(self, source, assembly, level=None):
        """C++ to MSP430 assembly; at level ("Os") in place of the
        programs' own, as dos_compile's LEVEL."""
        self.run("compile", *([f"-{level}"] if level else []), "-S", source, "-o", assembly)

    def translate(self, msp430_assembly, assembly, check=True):
        """MSP430 assembly to 8086 assembly; unchecked, the translator's
        result, whose refusal the caller reads."""
        return self.run("translate", msp430_assembly, "-o", assembly, check=check)

    def assemble(self, assembly, obj):
        self.run("assemble", "-o", obj, assembly)

    def assemble_source(self, source, folder):
        """Hand-written assembly, through the preprocessor, to an object in
        folder named after it; gives the object's path."""
        base = os.path.join(folder, os.path.basename(source))
        self.run("preprocess", source, "-o", base + ".s")
        self.assemble(base + ".s", base + ".o")
        return base + ".o"

    def separate_object(self, source, folder):
        """One C++ file on its own to an object in folder named after it,
        as dos_separate_object makes it; gives the object's path."""
        base = os.path.join(folder, os.path.splitext(os.path.basename(source))[0])
        self.compile(source, base + ".msp430.s")
        self.translate(base + ".msp430.s", base + ".8086.s")
        self.assemble(base + ".8086.s", base + ".o")
        return base + ".o"

    def link(self, objects, program, stack_size=None):
        """The objects linked into program, an .EXE, by way of program.elf,
        which it gives; with a stack of stack_size bytes, or TAVRIN.EXE's."""
        elf = program + ".elf"
        stack = [f"--defsym=STACK_SIZE={stack_size}"] if stack_size else []
        self.run("link", *stack, "-o", elf, *objects)
        self.run("binary", elf, program)
        return elf
