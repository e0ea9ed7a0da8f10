"""The MSP430 instructions that the translator takes, each one's facts stated
once: the 8086 instruction that does its work, how its operands become 8086
ones (its shape), what it reads, and how the 8086 leaves each of the
MSP430's flags N, Z, C and V after it. What the translator accepts, its flag
bookkeeping and the forms its tests must reach all come from here."""

from typing import NamedTuple

# MSP430 registers held in 8086 registers; the others of r4 to r15 live in
# memory words __msp_rN (runtime.S). AX and BP are the translator's scratch.
# The calling convention this makes is stated in platform/dos/dos_call.h,
# which source_CallingConvention holds this map to.
MAPPED = {12: "bx", 13: "cx", 14: "dx", 10: "si", 9: "di", 1: "sp"}
SLOTS = (4, 5, 6, 7, 8, 11, 15)
PROGRAM_COUNTER, STACK_POINTER, STATUS_REGISTER = 0, 1, 2
# The registers whose low byte the 8086 names.
LOW = {"bx": "bl", "cx": "cl", "dx": "dl"}
HIGH = {"bx": "bh", "cx": "ch", "dx": "dh"}
# The registers the 8086 addresses memory through, of the mapped ones.
BASES = ("bx", "si", "di")

FLAGS = ("N", "Z", "C", "V")
# The 8086 flag that stands for each, where it stands for one.
X86_FLAG = {"N": "SF", "Z": "ZF", "C": "CF", "V": "OF"}

# How the 8086 leaves an MSP430 flag after an instruction that sets it:
RIGHT = "right"  # the 8086 flag is the MSP430's
INVERTED = "inverted"  # CF is the MSP430's C inverted: a borrow where it has a carry
NOT_ZERO = "not zero"  # the MSP430's C is "ZF clear"
UNKNOWN = "unknown"  # the 8086 says nothing of it: a later read stops the translation
# and after one that leaves it:
KEEPS = "keeps"  # the 8086 form leaves it too
CLOBBERS = "clobbers"  # the 8086 form changes it: PUSHF/POPF keep it where it is read later

SENSES = (RIGHT, INVERTED, NOT_ZERO, UNKNOWN)


def flags(n=RIGHT, z=RIGHT, c=RIGHT, v=RIGHT):
    return {"N": n, "Z": z, "C": c, "V": v}


ALL_KEPT = flags(KEEPS, KEEPS, KEEPS, KEEPS)
ALL_CLOBBERED = flags(CLOBBERS, CLOBBERS, CLOBBERS, CLOBBERS)
ALL_UNKNOWN = flags(UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN)


class Operation(NamedTuple):
    x86: str  # the 8086 instruction, without its width
    shape: str  # how the operands become 8086 ones: the translator's emit_<shape>
    flags: dict  # N, Z, C and V after it: a sense, KEEPS or CLOBBERS
    operands: int = 2
    writes: bool = True  # writes its destination
    reads_destination: bool = True
    carry_in: str = ""  # RIGHT: wants CF = C; INVERTED: wants CF = not C
    complement_source: bool = False
    byte: bool = True  # has a .b form


# The MSP430's meaning, in short: ADD and ADDC set C on a carry out and V on
# a signed overflow; SUB, SUBC and CMP compute dst + ~src + 1 (+ C - 1 for
# SUBC), C set when there is no borrow; AND and BIT clear V, and their C is
# "result not zero", as XOR's, whose V is "both operands negative"; BIS, BIC,
# MOV, SWPB and PUSH change no flag; RRA shifts right keeping the sign, RRC
# through the carry, C the bit shifted out; SXT extends the low byte's sign,
# C "not zero", V clear. A byte form works on the low byte, clears a register
# destination's high byte, and sets the flags by bit 7.
OPERATIONS = {
    "mov": Operation("mov", "alu", ALL_KEPT, reads_destination=False),
    "add": Operation("add", "alu", flags()),
    "addc": Operation("adc", "alu", flags(), carry_in=RIGHT),
    "sub": Operation("sub", "alu", flags(c=INVERTED)),
    "subc": Operation("sbb", "alu", flags(c=INVERTED), carry_in=INVERTED),
    "cmp": Operation("cmp", "alu", flags(c=INVERTED), writes=False),
    "and": Operation("and", "alu", flags(c=NOT_ZERO)),
    "bit": Operation("test", "alu", flags(c=NOT_ZERO), writes=False),
    "xor": Operation("xor", "alu", flags(c=NOT_ZERO, v=UNKNOWN)),
    "bis": Operation("or", "alu", ALL_CLOBBERED),
    "bic": Operation("and", "alu", ALL_CLOBBERED, complement_source=True),
    # SAR by one clears OF, as RRA clears V. RCR sets neither SF nor ZF, and
    # its OF is not RRC's V.
    "rra": Operation("sar", "shift", flags(), operands=1),
    "rrc": Operation("rcr", "shift", flags(UNKNOWN, UNKNOWN, RIGHT, UNKNOWN), operands=1,
                     carry_in=RIGHT),
    "swpb": Operation("xchg", "swap", ALL_KEPT, operands=1, byte=False),
    # CBW sets no flag: a TEST after it gives them where they are read.
    "sxt": Operation("cbw", "extend", flags(c=NOT_ZERO), operands=1, byte=False),
    "push": Operation("push", "push", ALL_KEPT, operands=1, writes=False, byte=False),
    "pop": Operation("pop", "pop", ALL_KEPT, operands=1, reads_destination=False, byte=False),
    "call": Operation("call", "call", ALL_UNKNOWN, operands=1, writes=False, byte=False),
    "br": Operation("jmp", "branch", ALL_UNKNOWN, operands=1, writes=False, byte=False),
    "ret": Operation("ret", "ret", ALL_UNKNOWN, operands=0, writes=False, byte=False),
    "clrc": Operation("clc", "carry", flags(KEEPS, KEEPS, RIGHT, KEEPS), operands=0,
                      writes=False, byte=False),
    "setc": Operation("stc", "carry", flags(KEEPS, KEEPS, RIGHT, KEEPS), operands=0,
                      writes=False, byte=False),
}

# Instructions that clang prints by other names, as the instruction they
# stand for ({0} the operand).
ALIASES = {
    "clr": "mov #0, {0}",
    "inc": "add #1, {0}",
    "incd": "add #2, {0}",
    "dec": "sub #1, {0}",
    "decd": "sub #2, {0}",
    "inv": "xor #-1, {0}",
    "tst": "cmp #0, {0}",
    "rla": "add {0}, {0}",
    "rlc": "addc {0}, {0}",
    "adc": "addc #0, {0}",
    "sbc": "subc #0, {0}",
}


class ShortForm(NamedTuple):
    """A shorter 8086 form of an operation with a given immediate source,
    taken where no flag it leaves unknown or clobbers is read later."""
    x86: tuple  # the instructions, {0} the destination
    flags: dict
    destinations: str = "register"  # "register": a mapped one; "any": memory too


SHORT_FORMS = {
    # INC and DEC leave CF: C unknown. Two of them give V of the second step.
    ("add", "1"): ShortForm(("inc{w} {0}",), flags(c=UNKNOWN), "any"),
    ("add", "-1"): ShortForm(("dec{w} {0}",), flags(c=UNKNOWN), "any"),
    ("sub", "1"): ShortForm(("dec{w} {0}",), flags(c=UNKNOWN), "any"),
    ("add", "2"): ShortForm(("inc{w} {0}", "inc{w} {0}"), flags(c=UNKNOWN, v=UNKNOWN)),
    ("add", "-2"): ShortForm(("dec{w} {0}", "dec{w} {0}"), flags(c=UNKNOWN, v=UNKNOWN)),
    ("sub", "2"): ShortForm(("dec{w} {0}", "dec{w} {0}"), flags(c=UNKNOWN, v=UNKNOWN)),
    # TEST clears CF and OF: no borrow, as the MSP430's C set and V clear.
    ("cmp", "0"): ShortForm(("test {0}, {0}",), flags(c=INVERTED)),
    ("mov", "0"): ShortForm(("xor {0}, {0}",), ALL_CLOBBERED),
    # NOT sets no flag, where XOR sets them.
    ("xor", "-1"): ShortForm(("not{w} {0}",), ALL_UNKNOWN, "any"),
}

# The conditional jumps: the flags each reads, and the 8086 jump for each
# sense of them. jge and jl read N and V, which must both be right.
JUMPS = {
    "jeq": ("Z", {RIGHT: "je"}),
    "jz": ("Z", {RIGHT: "je"}),
    "jne": ("Z", {RIGHT: "jne"}),
    "jnz": ("Z", {RIGHT: "jne"}),
    "jc": ("C", {RIGHT: "jc", INVERTED: "jnc", NOT_ZERO: "jnz"}),
    "jhs": ("C", {RIGHT: "jc", INVERTED: "jnc", NOT_ZERO: "jnz"}),
    "jnc": ("C", {RIGHT: "jnc", INVERTED: "jc", NOT_ZERO: "jz"}),
    "jlo": ("C", {RIGHT: "jnc", INVERTED: "jc", NOT_ZERO: "jz"}),
    "jn": ("N", {RIGHT: "js"}),
    "jge": ("NV", {RIGHT: "jge"}),
    "jl": ("NV", {RIGHT: "jl"}),
}
UNCONDITIONAL = "jmp"

# The status register read as data: the runtime's routine that builds it
# into AX from the 8086 flags, by the sense of C (N, Z and V right).
STATUS_WORD = {RIGHT: "__msp_sr", INVERTED: "__msp_sr_inverted", NOT_ZERO: "__msp_sr_nz"}

# Kinds of operand, as the forms name them: an immediate, a register the
# 8086 holds with a low byte (b) or without (i), a register in a memory word
# (m), the stack pointer, the status register, memory (mem) and an
# autoincrement (@+).
SOURCE_KINDS = ("#", "b", "i", "m", "sp", "sr", "mem", "@+")
DESTINATION_KINDS = ("b", "i", "m", "sp", "mem")
# The kinds each shape takes (no byte form takes the stack pointer); any
# other stops the translation.
SHAPE_SOURCES = {
    "alu": SOURCE_KINDS,
    "push": ("#", "b", "i", "m", "sr", "mem"),
    "call": ("#", "b", "i", "m", "mem"),
    "branch": ("#", "b", "i", "m", "mem"),
}
SHAPE_DESTINATIONS = {
    "alu": DESTINATION_KINDS,
    "shift": ("b", "i", "m", "mem"),
    "swap": ("b", "i", "m", "mem"),
    "extend": ("b", "i", "m", "mem"),
    "pop": ("b", "i", "m"),
}


# What the translator takes beyond one operation at a time: runs of
# instructions taken as one, and moves and compares that are shorter
# through AX.
SEQUENCES = ("shared epilogue", "tail call", "sign fill", "shift run", "unsaved prologue")
MOVES = ("move byte immediate", "move immediate from ax", "move zero through ax",
         "move byte through al", "compare with ax")


def operation_forms():
    """Every form the table states, as the translator names the forms it
    takes: each operation with each kind of destination it takes (a .b for
    the byte forms), each kind of source, each short form, each jump with
    each sense of its flags, and the shared sequences. The tests reach
    every one."""
    forms = {"jmp", *SEQUENCES, *MOVES}
    forms |= {f"source{w} {s}" for w in ("", ".b") for s in SOURCE_KINDS if not (w and s == "sp")}
    for name, op in OPERATIONS.items():
        for width in ("", ".b") if op.byte else ("",):
            if op.shape in SHAPE_SOURCES and op.shape != "alu":
                forms |= {f"{name} {s}" for s in SHAPE_SOURCES[op.shape]}
            elif op.shape in SHAPE_DESTINATIONS:
                forms |= {f"{name}{width} {d}" for d in SHAPE_DESTINATIONS[op.shape]
                          if not (width and d == "sp")}
            else:
                forms.add(name)
    forms |= {f"short {name} #{value}" for name, value in SHORT_FORMS}
    forms |= {f"{jump} {sense}" for jump, (_, senses) in JUMPS.items() for sense in senses}
    return forms
