"""The MSP430's instructions as the family user's guide describes them: what
each computes, and how it sets the status bits C, Z, N and V. The semantics
test takes every expected value from here, never from the translator.

The machine holds the registers r1 and r4 to r15, the bytes of memory that a
row gives (little-endian words), and the four status bits, each None until
an instruction sets it. Reading what is not known raises Unknown: a row that
needs it is a mistake of the row's."""

import re

C_BIT, Z_BIT, N_BIT, V_BIT = 0x0001, 0x0002, 0x0004, 0x0100
SP, SR, PC = 1, 2, 0


class Unknown(Exception):
    pass


class Width:
    def __init__(self, bits):
        self.mask = (1 << bits) - 1
        self.sign = 1 << (bits - 1)

    def negative(self, value):
        return bool(value & self.sign)


WORD, BYTE = Width(16), Width(8)

# The emulated instructions, each the core instruction it is assembled as
# ({} the operand, a byte form staying a byte form).
EMULATED = {
    "adc": "addc #0, {}", "br": "mov {}, r0", "clr": "mov #0, {}", "clrc": "bic #1, r2",
    "dec": "sub #1, {}", "decd": "sub #2, {}", "inc": "add #1, {}", "incd": "add #2, {}",
    "inv": "xor #-1, {}", "pop": "mov @r1+, {}", "ret": "mov @r1+, r0", "rla": "add {}, {}",
    "rlc": "addc {}, {}", "sbc": "subc #0, {}", "tst": "cmp #0, {}",
}

# The conditional jumps: when each is taken.
CONDITIONS = {
    "jeq": lambda f: f["Z"], "jz": lambda f: f["Z"],
    "jne": lambda f: not f["Z"], "jnz": lambda f: not f["Z"],
    "jc": lambda f: f["C"], "jhs": lambda f: f["C"],
    "jnc": lambda f: not f["C"], "jlo": lambda f: not f["C"],
    "jn": lambda f: f["N"],
    "jge": lambda f: f["N"] == f["V"], "jl": lambda f: f["N"] != f["V"],
}
READS = {"jeq": "Z", "jz": "Z", "jne": "Z", "jnz": "Z", "jc": "C", "jhs": "C", "jnc": "C",
         "jlo": "C", "jn": "N", "jge": "NV", "jl": "NV"}

TWO_OPERANDS = {"mov", "add", "addc", "sub", "subc", "cmp", "bit", "bic", "bis", "xor", "and"}
ONE_OPERAND = {"rrc", "rra", "swpb", "sxt", "push", "call"}


def split(text):
    """An instruction's mnemonic (lower case) and operands."""
    parts = text.strip().split(None, 1)
    operands = [op.strip() for op in parts[1].split(",")] if len(parts) > 1 else []
    return parts[0].lower(), operands


def core_form(text):
    """The core instruction an instruction stands for, as text."""
    mnemonic, operands = split(text)
    name, dot, suffix = mnemonic.partition(".")
    if name in EMULATED:
        core = EMULATED[name].format(*(operands * 2))
        core_name, rest = core.split(None, 1) if " " in core else (core, "")
        return f"{core_name}{dot}{suffix} {rest}".strip()
    return text.strip()


def sets_flags(text):
    """Whether the instruction changes any of C, Z, N and V."""
    mnemonic, operands = split(core_form(text))
    name = mnemonic.split(".")[0]
    if name in ("mov", "bis", "bic"):
        return operands[1:] == ["r2"]
    return name in TWO_OPERANDS | {"rrc", "rra", "sxt"}


def constant(text, symbols):
    """A number, a name, or a name plus or minus a number."""
    total = 0
    for sign, term in re.findall(r"([+-]?)([^+-]+)", text.replace(" ", "")):
        if re.fullmatch(r"0x[0-9a-fA-F]+|\d+", term):
            value = int(term, 0)
        elif term in symbols:
            value = symbols[term]
        else:
            raise Unknown(f"no value for {term!r}")
        total += -value if sign == "-" else value
    return total


class Machine:
    def __init__(self, registers, memory, symbols):
        """registers: number to value; memory: address to byte; symbols:
        the program's names to their addresses."""
        self.r = dict(registers)
        self.memory = dict(memory)
        self.symbols = symbols
        self.flags = dict.fromkeys("CZNV")

    # Values ---------------------------------------------------------------
    def number(self, text):
        return constant(text, self.symbols)

    def load(self, address, width):
        address &= WORD.mask
        if width is WORD and address & 1:
            raise Unknown(f"a word at the odd address {address:#06x}")
        count = 2 if width is WORD else 1
        data = [self.memory.get(address + i) for i in range(count)]
        if None in data:
            raise Unknown(f"memory at {address:#06x} that the row does not give")
        return sum(byte << (8 * i) for i, byte in enumerate(data))

    def store(self, address, value, width):
        address &= WORD.mask
        for i in range(2 if width is WORD else 1):
            self.memory[address + i] = (value >> (8 * i)) & 0xFF

    def status_register(self):
        if None in self.flags.values():
            raise Unknown("the status register read before all of C, Z, N and V are set")
        return status_word(self.flags)

    # Operands -------------------------------------------------------------
    def locate(self, text, width):
        """Where an operand is: ("register", n), ("memory", address) or
        ("constant", value). An autoincrement steps its register at once:
        by 1 for a byte, 2 for a word, 2 always for SP."""
        if m := re.fullmatch(r"r(\d+)", text):
            return "register", int(m[1])
        if m := re.fullmatch(r"#(.+)", text):
            return "constant", self.number(m[1]) & width.mask
        if m := re.fullmatch(r"&(.+)", text):
            return "memory", self.number(m[1])
        if m := re.fullmatch(r"@r(\d+)(\+?)", text):
            reg = int(m[1])
            address = self.r[reg]
            if m[2]:
                step = 2 if width is WORD or reg == SP else 1
                self.r[reg] = (address + step) & WORD.mask
            return "memory", address
        if m := re.fullmatch(r"(.*)\(r(\d+)\)", text):
            return "memory", (self.r[int(m[2])] + self.number(m[1] or "0")) & WORD.mask
        raise Unknown(f"an operand the model does not know: {text!r}")

    def read(self, place, width):
        kind, where = place
        if kind == "constant":
            return where
        if kind == "memory":
            return self.load(where, width)
        if where == SR:
            return self.status_register() & width.mask
        return self.r[where] & width.mask

    def write(self, place, value, width):
        """A byte into a register clears the register's high byte."""
        kind, where = place
        if kind == "memory":
            self.store(where, value, width)
        elif kind == "register" and where not in (PC, SR):
            self.r[where] = value & width.mask
        else:
            raise Unknown(f"a write to {place}")

    def carry(self):
        if self.flags["C"] is None:
            raise Unknown("the carry read before an instruction set it")
        return int(self.flags["C"])

    # Instructions ---------------------------------------------------------
    def execute(self, text, next_address=None):
        """Runs one instruction; gives the address it jumps to, or None when
        it goes on to the next. next_address is what CALL pushes."""
        mnemonic, operands = split(core_form(text))
        name, _, suffix = mnemonic.partition(".")
        width = BYTE if suffix == "b" else WORD
        if name == "jmp":
            return self.number(operands[0])
        if name in CONDITIONS:
            if any(self.flags[flag] is None for flag in READS[name]):
                raise Unknown(f"{name} reads a flag that no instruction set")
            return self.number(operands[0]) if CONDITIONS[name](self.flags) else None
        if name in TWO_OPERANDS:
            return self.two_operands(name, operands, width)
        if name in ONE_OPERAND:
            return self.one_operand(name, operands[0], width, next_address)
        raise Unknown(f"an instruction the model does not know: {text!r}")

    def two_operands(self, name, operands, width):
        source = self.read(self.locate(operands[0], width), width)
        place = self.locate(operands[1], width)
        if place == ("register", PC):
            if name != "mov":
                raise Unknown(f"{name} into the PC")
            return source
        if place == ("register", SR) and name in ("bic", "bis"):
            self.flags = status_bits_changed(self.flags, name, source)
            return None
        if name == "mov":
            self.write(place, source, width)
            return None
        computation, carry_in, writes = TWO_OPERAND_COMPUTATIONS[name]
        destination = self.read(place, width)
        result, carry, overflow = computation(
            destination, source, self.carry() if carry_in is CARRY_IN else carry_in, width)
        if carry is not None:
            self.flags = flags_after(result, width, carry, overflow)
        if writes:
            self.write(place, result, width)
        return None

    def one_operand(self, name, operand, width, next_address):
        if name in ("swpb", "sxt", "call") and width is BYTE:
            raise Unknown(f"{name} has no byte form")
        place = self.locate(operand, width)
        value = self.read(place, width)
        if name == "push":
            self.r[SP] = (self.r[SP] - 2) & WORD.mask
            self.store(self.r[SP], value, WORD)
            return None
        if name == "call":
            if next_address is None:
                raise Unknown("a call with no return address given")
            self.r[SP] = (self.r[SP] - 2) & WORD.mask
            self.store(self.r[SP], next_address, WORD)
            return value
        computation, carry_in = ONE_OPERAND_COMPUTATIONS[name]
        result, carry, overflow = computation(
            value, self.carry() if carry_in is CARRY_IN else carry_in, width)
        if carry is not None:
            self.flags = flags_after(result, width, carry, overflow)
        self.write(place, result, width)
        return None


# What each instruction computes, apart from where its operands are: the
# model above and the program interpreter (msp430_program.py) both take
# their arithmetic from here. Each gives (result, C, V), C and V None where
# the instruction leaves the flags; N and Z follow from the result.

def add_with_carry(destination, source, carry, width):
    """dst + src + carry: C the carry out of the MSB; V when two operands
    of one sign give a result of the other."""
    total = destination + source + carry
    result = total & width.mask
    sign = width.sign
    overflow = (destination & sign) == (source & sign) and (result & sign) != (source & sign)
    return result, total > width.mask, overflow


def subtract_with_carry(destination, source, carry, width):
    """dst + .not.src + carry (1 for sub and cmp, C for subc): C set when
    there is no borrow; V when a negative number taken from a positive
    gives a negative one, or a positive taken from a negative a positive."""
    total = destination + (~source & width.mask) + carry
    result = total & width.mask
    sign = width.sign
    minuend, subtrahend, difference = destination & sign, source & sign, result & sign
    overflow = (not minuend and subtrahend and difference) or (
        minuend and not subtrahend and not difference)
    return result, total > width.mask, bool(overflow)


def logical_and(destination, source, carry, width):
    """C is "result not zero"; V is reset."""
    result = source & destination
    return result, result != 0, False


def exclusive_or(destination, source, carry, width):
    """C is "result not zero"; V is set when both operands are negative."""
    result = source ^ destination
    return result, result != 0, bool(source & destination & width.sign)


def bit_clear(destination, source, carry, width):
    return ~source & destination & width.mask, None, None


def bit_set(destination, source, carry, width):
    return source | destination, None, None


def rotate_right_arithmetically(value, carry, width):
    """The LSB into C, the MSB stays; V is reset."""
    return (value >> 1) | (value & width.sign), value & 1, False


def rotate_right_through_carry(value, carry, width):
    """The LSB into C, the old C into the MSB; V is reset."""
    return (value >> 1) | (width.sign * carry), value & 1, False


def swap_bytes(value, carry, width):
    return ((value & 0xFF) << 8) | (value >> 8), None, None


def extend_sign(value, carry, width):
    """Bit 7 into bits 8 to 15; C is "result not zero", V reset."""
    result = (value & 0xFF) | (0xFF00 if value & 0x80 else 0)
    return result, result != 0, False


# The carry an instruction takes in: a number, or the C flag.
CARRY_IN = "C"

# name: (computation, carry in, whether the destination is written)
TWO_OPERAND_COMPUTATIONS = {
    "add": (add_with_carry, 0, True), "addc": (add_with_carry, CARRY_IN, True),
    "sub": (subtract_with_carry, 1, True), "subc": (subtract_with_carry, CARRY_IN, True),
    "cmp": (subtract_with_carry, 1, False),
    "and": (logical_and, 0, True), "bit": (logical_and, 0, False),
    "xor": (exclusive_or, 0, True), "bic": (bit_clear, 0, True), "bis": (bit_set, 0, True),
}
ONE_OPERAND_COMPUTATIONS = {
    "rra": (rotate_right_arithmetically, 0), "rrc": (rotate_right_through_carry, CARRY_IN),
    "swpb": (swap_bytes, 0), "sxt": (extend_sign, 0),
}


def flags_after(result, width, carry, overflow):
    return {"N": width.negative(result), "Z": result == 0, "C": bool(carry),
            "V": bool(overflow)}


STATUS_BITS = (("C", C_BIT), ("Z", Z_BIT), ("N", N_BIT), ("V", V_BIT))


def status_bits_changed(flags, name, bits):
    """The flags after bic or bis into SR: each status bit that the source
    names is cleared or set, the others kept."""
    changed = dict(flags)
    for flag, bit in STATUS_BITS:
        if bits & bit:
            changed[flag] = name == "bis"
    return changed


def status_word(flags):
    """SR as data: C bit 0, Z bit 1, N bit 2, V bit 8; GIE and the
    low-power bits stay clear in the programs translated."""
    return sum(bit for flag, bit in STATUS_BITS if flags[flag])
