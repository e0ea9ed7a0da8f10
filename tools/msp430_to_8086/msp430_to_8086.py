#!/usr/bin/env python3
"""Translates clang's MSP430 assembly into GNU as 8086 assembly (AT&T syntax,
.code16, .arch i8086), instruction by instruction, by the facts of
instructions.py: the registers, the calling convention of
platform/dos/dos_call.h, and for each instruction its 8086 form and how the
8086 leaves the MSP430's flags.

Only what the table states is translated: any other instruction, operand,
flag read or directive stops the translation, naming file and line. --forms
writes the forms a file used, so that the tests can require that they reach
every form the table states (--known lists them)."""

import argparse
import sys

from instructions import operation_forms
from operands import Unknown
from rows import Flow, no_return_entries, parse
from translator import Translator

DIRECTIVES_KEPT = {".text", ".globl", ".weak", ".local", ".type", ".size", ".p2align",
                   ".comm", ".asciz", ".ascii", ".byte", ".short", ".long", ".zero"}
DIRECTIVES_DROPPED = {".file", ".ident", ".addrsig", ".addrsig_sym"}
SECTIONS = (".text", ".rodata", ".data", ".bss")
EMPTY_SECTIONS = ('".linker-options"', '".note.GNU-stack"')
PLACELESS = {".globl", ".weak", ".local", ".type", ".size", ".comm"}


def directive(translator, text):
    word = text.split(None, 1)[0].split(",")[0]
    if word in DIRECTIVES_DROPPED:
        return
    if word in (".section", ".text", ".data", ".bss"):
        section = text.split(None, 1)[1].split(",")[0].strip() if word == ".section" else word
        # Empty notes of clang's; anything put in them stops the translation.
        translator.empty_section = section in EMPTY_SECTIONS
        if translator.empty_section:
            return
        if not section.startswith(SECTIONS):
            raise Unknown(f"unknown section {section!r}")
        translator.in_code = section.startswith(".text")
        translator.leave()
        translator.out.append(text)
        return
    if word not in DIRECTIVES_KEPT or (translator.empty_section and word not in PLACELESS):
        raise Unknown(f"unknown directive {word!r}")
    # The 8086 runs code at any address: aligning it would only cost bytes.
    if word == ".p2align" and translator.in_code:
        return
    translator.out.append(text)


def translate(lines, name, translator=None):
    """The translator after the file's lines, or Unknown; a translator
    given keeps the forms taken up to a refusal."""
    translator = translator or Translator()
    translator.out += ["\t.code16", "\t.arch i8086", f"# Translated from {name}"]
    rows = parse(lines)
    translator.flow = Flow(rows)
    translator.no_return_entries = no_return_entries(rows)
    skip = 0
    for index, (number, kind, text, mnemonic, operands) in enumerate(rows):
        if skip:
            skip -= 1
            continue
        try:
            if kind == "label":
                translator.out.append(f"{text}:")
                translator.enter(text)
            elif kind == "directive":
                directive(translator, text)
            elif translator.empty_section:
                raise Unknown("an instruction in a note section")
            else:
                # An instruction: what follows is reached, unless it leaves.
                translator.reachable = True
                if taken := translator.sequence(rows, index):
                    skip = taken - 1
                else:
                    translator.instruction(mnemonic, operands, translator.flow.live_after(index))
        except Unknown as error:
            raise Unknown(f"{name}:{number}: {error}: {text}") from None
    if translator.epilogue_from:
        translator.out += translator.epilogue_section()
    return translator


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("input", nargs="?")
    parser.add_argument("-o", "--output")
    parser.add_argument("--forms", help="where to write the forms the file used")
    parser.add_argument("--known", action="store_true", help="print the forms the table states")
    args = parser.parse_args()
    if args.known:
        print("\n".join(sorted(operation_forms())))
        return 0
    with open(args.input) as f:
        lines = f.readlines()
    try:
        translator = translate(lines, args.input)
    except Unknown as error:
        print(f"msp430_to_8086: {error}", file=sys.stderr)
        return 1
    with open(args.output, "w") as f:
        f.write("\n".join(translator.out) + "\n")
    if args.forms:
        with open(args.forms, "w") as f:
            f.write("".join(form + "\n" for form in sorted(translator.forms)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
