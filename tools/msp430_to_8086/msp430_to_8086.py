#!/usr/bin/env python3
"""Translates clang's MSP430 assembly into GNU as 8086 assembly (AT&T syntax,
.code16, .arch i8086), instruction by instruction.

Registers: r12 BX, r13 CX, r14 DX, r10 SI, r9 DI, r1 SP; r4 to r8, r11 and
r15 live in memory words __msp_rN (runtime.S). AX and BP are scratch; BP
also addresses the stack, so the stack and the data share one segment.

Only the instruction forms in KNOWN are translated: any other instruction,
addressing mode or directive stops the translation, naming file and line.
--forms writes the forms a file used, so that a test can require its table
to reach every form of KNOWN."""

import argparse
import re
import sys

MAPPED = {12: "bx", 13: "cx", 14: "dx", 10: "si", 9: "di", 1: "sp"}
SLOTS = (4, 5, 6, 7, 8, 11, 15)
LOW = {"bx": "bl", "cx": "cl", "dx": "dl"}
HIGH = {"bx": "bh", "cx": "ch", "dx": "dh"}
BASES = ("bx", "si", "di")

# The forms: mnemonic (with .b), then the source's and destination's modes:
# r register, sp r1, sr r2, # immediate, x N(rN), xs N(r1), @ @rN, @+ @rN+,
# & absolute. Each one has a row of the translator's table.
def known_forms():
    return {form.strip() for form in KNOWN_TEXT.split("  ") for form in form.splitlines()
            if form.strip()}


KNOWN_TEXT = """
add #,r  add #,sp  br #  add &,r  add @+,r  add r,r  add x,r  add xs,r  add.b #,r  add.b @+,r
add.b r,r  add.b x,r  and #,r  and r,r  and.b #,r  bic r,r  bic sr,r  bis #,r  bis r,r
bis.b #,r  bis.b r,r  bit #,r  call #  clr &  clr r  clr x  clr xs  clr.b &  clr.b r  clr.b xs
clrc  cmp #,r  cmp r,r  cmp r,x  cmp.b #,r  cmp.b #,x  cmp.b r,r  cmp.b r,x  inc r  inc.b r
incd r  incd.b r  inv r  inv.b r  jeq  jge  jhs  jl  jlo  jmp  jne  mov #,&  mov #,r  mov #,x
mov #,xs  mov &,r  mov &,xs  mov @+,r  mov r,&  mov r,r  mov r,x  mov r,xs  mov sp,r  mov sr,r
mov x,r  mov x,xs  mov xs,r  mov xs,xs  mov.b #,&  mov.b #,r  mov.b #,x  mov.b #,xs  mov.b &,r
mov.b &,xs  mov.b @+,r  mov.b r,r  mov.b r,x  mov.b x,r  mov.b xs,r  pop r  push r  ret  rra r
rra.b r  rrc r  rrc.b r  sub #,sp  sub r,r  sub.b #,r  sub.b r,r  swpb r  sxt r  tst r  tst.b r
xor #,r  xor r,r  xor.b #,r  mov.b x,x  cmp.b x,r  clr.b x
"""

# Aliases that clang prints, as the instruction they stand for.
ALIASES = {
    "clr": ("mov", "#0", None), "inc": ("add", "#1", None), "incd": ("add", "#2", None),
    "dec": ("sub", "#1", None), "decd": ("sub", "#2", None), "inv": ("xor", "#-1", None),
    "tst": ("cmp", "#0", None), "rla": ("add", None, None), "rlc": ("addc", None, None),
    "adc": ("addc", "#0", None), "sbc": ("subc", "#0", None),
}
# What each jump reads, and its 8086 forms by the state of the carry.
JUMPS = {"jeq": "e", "jz": "e", "jne": "ne", "jnz": "ne", "jn": "s", "jge": "ge", "jl": "l"}
CARRY_JUMPS = {"jhs": True, "jc": True, "jlo": False, "jnc": False}
DIRECTIVES_KEPT = {".text", ".globl", ".weak", ".local", ".type", ".size", ".p2align",
                   ".comm", ".asciz", ".ascii", ".byte", ".short", ".long", ".zero"}
DIRECTIVES_DROPPED = {".file", ".ident", ".addrsig", ".addrsig_sym"}
SECTIONS = (".text", ".rodata", ".data", ".bss")
EMPTY_SECTIONS = ('".linker-options"', '".note.GNU-stack"')
PLACELESS = {".globl", ".weak", ".local", ".type", ".size", ".comm"}
# Instructions after which the flags are as the MSP430 sets them, with the
# carry as it stands in the 8086's: ok (same sense), inv (inverted), nz
# (the MSP430's carry is "not zero"). None: unknown.
ALL_FLAGS = {"C", "Z", "N", "V"}


class Unknown(Exception):
    pass


class Operand:
    def __init__(self, text):
        self.text = text
        self.reg = None
        self.expr = None
        if m := re.fullmatch(r"r(\d+)", text):
            self.kind, self.reg = "reg", int(m[1])
        elif m := re.fullmatch(r"#(.+)", text):
            self.kind, self.expr = "imm", m[1]
        elif m := re.fullmatch(r"&(.+)", text):
            self.kind, self.expr = "abs", m[1]
        elif m := re.fullmatch(r"@r(\d+)(\+?)", text):
            self.kind, self.reg, self.expr = ("inc" if m[2] else "ind"), int(m[1]), "0"
        elif m := re.fullmatch(r"(.*)\(r(\d+)\)", text):
            self.kind, self.expr, self.reg = "idx", m[1] or "0", int(m[2])
        else:
            raise Unknown(f"unknown addressing mode {text!r}")
        if self.reg is not None and self.reg not in MAPPED and self.reg not in SLOTS:
            if not (self.kind == "reg" and self.reg == 2):
                raise Unknown(f"unknown register in {text!r}")

    def mode(self):
        if self.kind == "reg":
            return {1: "sp", 2: "sr"}.get(self.reg, "r")
        if self.kind == "idx":
            return "xs" if self.reg == 1 else "x"
        return {"imm": "#", "abs": "&", "ind": "@", "inc": "@+"}[self.kind]

    def is_memory(self):
        """Whether its 8086 form is a memory operand (a slot is one)."""
        return self.kind in ("idx", "ind", "inc", "abs") or (
            self.kind == "reg" and self.reg in SLOTS)


def split_operands(text):
    return [part.strip() for part in text.split(",")] if text.strip() else []


def strip_comment(line):
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif ch == ";" and not quoted:
            return line[:i]
    return line


class Translator:
    def __init__(self):
        self.out = []
        self.forms = set()
        self.empty_section = False
        self.reset()

    def reset(self):
        self.flags = dict.fromkeys(ALL_FLAGS)
        self.bp_is_sp = False
        self.sp_bias = 0

    def emit(self, text):
        self.out.append("\t" + text)

    # Operands ------------------------------------------------------------
    def slot(self, reg, byte_offset=0):
        return f"__msp_r{reg}" + (f"+{byte_offset}" if byte_offset else "")

    def base(self, reg):
        """The 8086 base register that addresses through rN, set up with moves."""
        if reg == 1:
            if not self.bp_is_sp:
                self.emit("mov %sp, %bp")
                self.bp_is_sp = True
            return "bp"
        name = MAPPED.get(reg)
        if name in BASES:
            return name
        self.emit(f"mov {('%' + name) if name else self.slot(reg)}, %bp")
        self.bp_is_sp = False
        return "bp"

    def memory(self, op, byte):
        """The 8086 memory operand for op (not @rN+)."""
        if op.kind == "reg":
            return self.slot(op.reg)
        if op.kind == "abs":
            return op.expr
        offset = op.expr
        if op.reg == 1 and self.sp_bias:
            offset = f"{offset}+{self.sp_bias}"
        return f"{offset}(%{self.base(op.reg)})"

    def load_scratch(self, op, byte):
        """Puts op's value in AX (AL); gives the scratch's name."""
        scratch = "%al" if byte else "%ax"
        if op.kind == "reg" and op.reg == 2:
            self.status_word()
        elif op.kind == "reg" and op.reg in MAPPED:
            self.emit(f"mov %{MAPPED[op.reg]}, %ax")
        elif op.kind == "imm":
            self.emit(f"mov ${op.expr}, {scratch}")
        elif op.kind == "inc":
            name = MAPPED.get(op.reg)
            self.emit(f"mov{'b' if byte else 'w'} 0(%{self.base(op.reg)}), {scratch}")
            step = 1 if byte else 2
            if name in BASES:
                self.emit(f"lea {step}(%{name}), %{name}")
            else:
                where = f"%{name}" if name else self.slot(op.reg)
                self.emit(f"mov {where}, %bp")
                self.emit(f"lea {step}(%bp), %bp")
                self.emit(f"mov %bp, {where}")
                self.bp_is_sp = False
        else:
            self.emit(f"mov{'b' if byte else 'w'} {self.memory(op, byte)}, {scratch}")
        return scratch

    def status_word(self):
        """AX = the MSP430's status register, made from the flags."""
        need = self.flags
        if need["V"] is None or need["Z"] is None or need["C"] is None:
            raise Unknown("the status register is read where its flags are not known")
        if need["C"] == "inv":
            self.emit("cmc")
            self.flags["C"] = "ok"
        self.emit("call __msp_sr_nz" if need["C"] == "nz" else "call __msp_sr")
        self.bp_is_sp = False

    def source(self, op, byte, dst_memory):
        """The 8086 source operand: a register, an immediate or memory."""
        if op.kind == "reg" and op.reg == 2:
            return self.load_scratch(op, byte)
        if op.kind == "reg" and op.reg in MAPPED:
            name = MAPPED[op.reg]
            if not byte:
                return f"%{name}"
            if name in LOW:
                return f"%{LOW[name]}"
            return self.load_scratch(op, byte)
        if op.kind == "imm":
            return f"${op.expr}"
        if op.kind == "inc" or dst_memory:
            return self.load_scratch(op, byte)
        return self.memory(op, byte)

    # Flags ---------------------------------------------------------------
    def set_flags(self, carry, zn="ok", overflow="ok"):
        self.flags = {"C": carry, "Z": zn, "N": zn, "V": overflow}

    def require(self, names):
        for name in names:
            if self.flags[name] is None:
                raise Unknown(f"the flag {name} is read where it is not known")

    # Instructions --------------------------------------------------------
    def two(self, name, src, dst, byte, live):
        """mov, add, addc, sub, subc, cmp, and, bis, bic, xor, bit."""
        if dst.kind in ("imm", "inc") or (dst.kind == "reg" and dst.reg == 2):
            raise Unknown(f"unknown destination {dst.text!r}")
        suffix = "b" if byte else "w"
        writes = name not in ("cmp", "bit")
        keeps_flags = name in ("mov", "bis", "bic")
        x86 = {"mov": "mov", "add": "add", "addc": "adc", "sub": "sub", "subc": "sbb",
               "cmp": "cmp", "and": "and", "bis": "or", "bic": "and", "xor": "xor",
               "bit": "test"}[name]
        if name == "addc":
            self.require("C")
            if self.flags["C"] == "inv":
                self.emit("cmc")
            elif self.flags["C"] == "nz":
                raise Unknown("addc after a logical operation")
        if name == "subc":
            self.require("C")
            if self.flags["C"] == "ok":
                self.emit("cmc")
            elif self.flags["C"] == "nz":
                raise Unknown("subc after a logical operation")
        wrap = name in ("bis", "bic") and live
        if wrap:
            self.emit("pushf")
            self.sp_bias, self.bp_is_sp = 2, False
        if name == "mov" and src.kind == "imm" and src.expr == "0" and not live and \
                dst.kind == "reg" and dst.reg in MAPPED and dst.reg != 1 and \
                (not byte or MAPPED[dst.reg] in LOW):
            reg = MAPPED[dst.reg]
            self.emit(f"xor %{reg}, %{reg}")
            return
        dst_name = MAPPED.get(dst.reg) if dst.kind == "reg" else None
        if dst_name and (not byte or dst_name in LOW):
            s = self.source(src, byte, False)
            if name == "bic":
                s = self.complement(s, byte)
            d = f"%{LOW[dst_name]}" if byte else f"%{dst_name}"
            self.emit(f"{x86} {s}, {d}")
            if byte and writes:
                self.emit(f"movb $0, %{HIGH[dst_name]}")
        elif dst_name:
            # A byte into SI or DI goes through AL.
            if src.kind == "reg" and MAPPED.get(src.reg) in ("si", "di") and name != "mov":
                raise Unknown("a byte operation between SI and DI")
            if name == "mov":
                s = self.source(src, byte, False)
                if s != "%al":
                    self.emit(f"movb {s}, %al")
            else:
                s = self.source(src, byte, False)
                if name == "bic":
                    s = self.complement(s, byte)
                self.emit(f"mov %{dst_name}, %ax")
                self.emit(f"{x86}b {s}, %al")
            if writes:
                self.emit("movb $0, %ah")
                self.emit(f"mov %ax, %{dst_name}")
        else:
            s = self.source(src, byte, dst.is_memory() or name == "bic")
            if name == "bic":
                s = self.complement(s, byte)
            d = self.memory(dst, byte)
            self.emit(f"{x86}{suffix} {s}, {d}")
            if byte and writes and dst.kind == "reg":
                self.emit(f"movb $0, {self.slot(dst.reg, 1)}")
        if wrap:
            self.emit("popf")
            self.sp_bias, self.bp_is_sp = 0, False
        if dst.kind == "reg" and dst.reg == 1:
            self.bp_is_sp = False
        if keeps_flags:
            return
        if name in ("add", "addc"):
            self.set_flags("ok")
        elif name in ("sub", "subc", "cmp"):
            self.set_flags("inv")
        elif name in ("and", "bit"):
            self.set_flags("nz")
        elif name == "xor":
            self.set_flags("nz", overflow=None)

    def complement(self, s, byte):
        if s.startswith("$"):
            return f"$~({s[1:]})"
        scratch = "%al" if byte else "%ax"
        if s != scratch and s != "%ax":
            self.emit(f"mov{'b' if byte else 'w'} {s}, {scratch}")
        self.emit(f"not{'b' if byte else 'w'} {scratch}")
        return scratch

    def one(self, name, op, byte, live):
        """rra, rrc, swpb, sxt on a register or memory."""
        suffix = "b" if byte else "w"
        reg = MAPPED.get(op.reg) if op.kind == "reg" else None
        if op.kind in ("imm", "inc") or (op.kind == "reg" and op.reg in (1, 2)):
            raise Unknown(f"unknown operand {op.text!r}")
        if name == "rrc":
            self.require("C")
            if self.flags["C"] == "inv":
                self.emit("cmc")
            elif self.flags["C"] == "nz":
                raise Unknown("rrc after a logical operation")
        if name in ("rra", "rrc"):
            x86 = "sar" if name == "rra" else "rcr"
            if reg and (not byte or reg in LOW):
                self.emit(f"{x86}{suffix} $1, %{LOW[reg] if byte else reg}")
                if byte:
                    self.emit(f"movb $0, %{HIGH[reg]}")
            elif reg:
                self.emit(f"mov %{reg}, %ax")
                self.emit(f"{x86}b $1, %al")
                self.emit("movb $0, %ah")
                self.emit(f"mov %ax, %{reg}")
            else:
                self.emit(f"{x86}{suffix} $1, {self.memory(op, byte)}")
                if byte and op.kind == "reg":
                    self.emit(f"movb $0, {self.slot(op.reg, 1)}")
            self.set_flags("ok") if name == "rra" else self.set_flags("ok", None, None)
            return
        if byte:
            raise Unknown(f"{name}.b")
        if name == "swpb" and reg in LOW:
            self.emit(f"xchg %{LOW[reg]}, %{HIGH[reg]}")
            return
        where = f"%{reg}" if reg else self.memory(op, byte)
        self.emit(f"mov {where}, %ax")
        self.emit("xchg %al, %ah" if name == "swpb" else "cbw")
        self.emit(f"mov %ax, {where}")
        if name == "sxt":
            if live:
                self.emit("test %ax, %ax")
            self.set_flags("nz")

    def instruction(self, mnemonic, operands, live):
        byte = mnemonic.endswith(".b")
        base = mnemonic[:-2] if mnemonic.endswith((".b", ".w")) else mnemonic
        ops = [] if base.startswith("j") else [Operand(text) for text in operands]
        form = mnemonic.replace(".w", "") + (
            " " + ",".join(op.mode() for op in ops) if ops and not base.startswith("j") else "")
        if form not in known_forms():
            raise Unknown(f"unknown instruction form {form!r}")
        self.forms.add(form)
        if base.startswith("j"):
            target = operands[0]
            if base == "jmp":
                self.emit(f"jmp {target}")
                self.reset()
            elif base in JUMPS:
                self.require("NV" if base in ("jge", "jl") else ("N" if base == "jn" else "Z"))
                self.emit(f"j{JUMPS[base]} {target}")
            else:
                self.require("C")
                want = CARRY_JUMPS[base]
                sense = self.flags["C"]
                if sense == "nz":
                    self.emit(f"j{'nz' if want else 'z'} {target}")
                else:
                    self.emit(f"j{'c' if want == (sense == 'ok') else 'nc'} {target}")
            return
        if base == "br" and ops[0].kind == "imm":
            self.emit(f"jmp {ops[0].expr}")
            self.reset()
            return
        if base == "ret":
            self.emit("ret")
            self.reset()
            return
        if base == "clrc":
            self.emit("clc")
            self.flags["C"] = "ok"
            return
        if base == "tst":
            op = ops[0]
            reg = MAPPED.get(op.reg) if op.kind == "reg" else None
            if reg and (not byte or reg in LOW):
                name = LOW[reg] if byte else reg
                self.emit(f"test %{name}, %{name}")
            elif reg:
                self.emit(f"mov %{reg}, %ax")
                self.emit("test %al, %al")
            else:
                self.emit(f"cmp{'b' if byte else 'w'} $0, {self.memory(op, byte)}")
            self.set_flags("inv")
            return
        if base in ("inc", "incd", "dec", "decd") and "C" not in live and ops[0].kind == "reg" \
                and ops[0].reg in MAPPED and ops[0].reg != 1 and not byte:
            step = "inc" if base.startswith("inc") else "dec"
            for _ in range(2 if base.endswith("d") else 1):
                self.emit(f"{step} %{MAPPED[ops[0].reg]}")
            self.set_flags(None)
            self.flags.update(Z="ok", N="ok", V="ok")
            return
        if base in ALIASES:
            real, src, _ = ALIASES[base]
            dst = ops[0]
            self.two(real, Operand(src) if src else dst, dst, byte, bool(live))
            return
        if base in ("mov", "add", "addc", "sub", "subc", "cmp", "and", "bis", "bic", "xor",
                    "bit"):
            self.two(base, ops[0], ops[1], byte, bool(live))
            return
        if base in ("rra", "rrc", "swpb", "sxt"):
            self.one(base, ops[0], byte, bool(live))
            return
        if base == "push":
            op = ops[0]
            if op.kind == "reg" and op.reg in MAPPED:
                self.emit(f"push %{MAPPED[op.reg]}")
            elif op.kind == "imm":
                self.emit(f"mov ${op.expr}, %ax")
                self.emit("push %ax")
            else:
                self.emit(f"pushw {self.memory(op, False)}")
            self.bp_is_sp = False
            return
        if base == "pop":
            op = ops[0]
            if op.kind == "reg" and op.reg in MAPPED:
                self.emit(f"pop %{MAPPED[op.reg]}")
            else:
                self.emit(f"popw {self.memory(op, False)}")
            self.bp_is_sp = False
            return
        if base == "call":
            op = ops[0]
            if op.kind == "imm":
                self.emit(f"call {op.expr}")
            else:
                self.emit(f"call *%{MAPPED[op.reg]}")
            self.reset()
            return
        raise Unknown(f"unknown instruction {mnemonic!r}")


# What reads and what sets the flags, for their liveness.
READS = {"jeq": "Z", "jz": "Z", "jne": "Z", "jnz": "Z", "jn": "N", "jge": "NV", "jl": "NV",
         "jhs": "C", "jc": "C", "jlo": "C", "jnc": "C", "addc": "C", "subc": "C", "rrc": "C",
         "rlc": "C", "adc": "C", "sbc": "C"}
SETS_ALL = {"add", "sub", "cmp", "and", "bit", "xor", "tst", "rra", "sxt", "inc", "incd",
            "dec", "decd", "inv", "rla", "addc", "subc", "adc", "sbc"}
ENDS = {"jmp", "ret", "call", "br", "reti"}


def parse(lines, name):
    """The file as (line number, kind, text, mnemonic, operands) rows."""
    rows = []
    for number, raw in enumerate(lines, 1):
        line = strip_comment(raw.rstrip("\n")).strip()
        while line:
            if m := re.match(r"^([A-Za-z_.$][\w.$]*):\s*", line):
                rows.append((number, "label", m[1], None, None))
                line = line[m.end():]
                continue
            if line.startswith("."):
                rows.append((number, "directive", line, None, None))
            else:
                parts = line.split(None, 1)
                rows.append((number, "op", line, parts[0].lower(),
                             split_operands(parts[1] if len(parts) > 1 else "")))
            break
    return rows


def live_flags(rows, index):
    """The flags read after rows[index] before they are set again or the
    block ends (LLVM keeps no flags live across a label)."""
    needed = set()
    for _, kind, _, mnemonic, operands in rows[index + 1:]:
        if kind == "label":
            break
        if kind != "op":
            continue
        base = mnemonic[:-2] if mnemonic.endswith((".b", ".w")) else mnemonic
        needed |= set(READS.get(base, ""))
        if "r2" in (operands or [])[:1]:
            needed |= ALL_FLAGS
        if base in SETS_ALL or base in ENDS:
            break
    return needed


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
        translator.out.append(text)
        return
    if word not in DIRECTIVES_KEPT or (translator.empty_section and word not in PLACELESS):
        raise Unknown(f"unknown directive {word!r}")
    translator.out.append(text)


def translate(lines, name):
    translator = Translator()
    translator.out += ["\t.code16", "\t.arch i8086", f"# Translated from {name}"]
    rows = parse(lines, name)
    for index, (number, kind, text, mnemonic, operands) in enumerate(rows):
        try:
            if kind == "label":
                translator.out.append(f"{text}:")
                translator.reset()
            elif kind == "directive":
                directive(translator, text)
            elif translator.empty_section:
                raise Unknown("an instruction in a note section")
            else:
                translator.instruction(mnemonic, operands, live_flags(rows, index))
        except Unknown as error:
            raise Unknown(f"{name}:{number}: {error}: {text}") from None
    return translator


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("input", nargs="?")
    parser.add_argument("-o", "--output")
    parser.add_argument("--forms", help="where to write the forms the file used")
    parser.add_argument("--known", action="store_true", help="print the forms translated")
    args = parser.parse_args()
    if args.known:
        print("\n".join(sorted(known_forms())))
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
