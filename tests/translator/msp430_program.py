"""A whole MSP430 program as clang writes it, run in Python: its sections
laid out, its labels and data, calls, returns and jump tables, and the
run-time helpers that the MSP430 EABI defines, stated here. What each
instruction computes and how it sets the flags is msp430_reference's; this
file adds where operands are and where control goes, and decodes each
instruction once into a closure, so that a run parses nothing.

Memory is 64 KB: data from DATA_BASE up, the stack from STACK_TOP down.
Code is not in memory: instruction i has the address CODE_BASE + 2i, which
is what a call pushes and a jump table holds; index 0 is the halt that the
outermost return reaches.

A program is loaded in pieces, each with its scope (its file): a name that
no .globl makes global is seen from its own scope alone. mark() and
back_to() drop the pieces loaded after a point, so that one shared part
serves many runs of pieces of their own."""

import collections
import itertools
import re

import msp430_reference as msp430
from msp430_reference import BYTE, CARRY_IN, PC, SP, SR, WORD

DATA_BASE = 0x0200
CODE_BASE = 0x8000
CODE_END = 0xC000
STACK_TOP = 0xFFFE
STEP_LIMIT = 5_000_000
REGISTERS = {f"r{n}": n for n in range(16)} | {"pc": 0, "sp": 1, "sr": 2}
REGISTER_VALUE_AT_START = 0


class Fault(Exception):
    """What the program did that the MSP430 cannot do or that C leaves
    undefined: a word at an odd address, a jump to where no instruction
    is, a division by zero, a run that does not end."""


class Unmodelled(Fault):
    """What the program holds that this interpreter does not know: the
    interpreter's gap, not the program's fault."""


class Halt(Exception):
    pass


def unescape(text):
    """The bytes of a quoted string as the assembler reads it."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        n = text[i + 1]
        if n in "01234567":
            digits = re.match(r"[0-7]{1,3}", text[i + 1:])[0]
            out.append(int(digits, 8) & 0xFF)
            i += 1 + len(digits)
        elif n == "x":
            digits = re.match(r"[0-9a-fA-F]+", text[i + 2:])[0]
            out.append(int(digits, 16) & 0xFF)
            i += 2 + len(digits)
        else:
            out += {"n": b"\n", "t": b"\t", "r": b"\r", "b": b"\b", "f": b"\f",
                    "\\": b"\\", '"': b'"', "'": b"'"}[n]
            i += 2
    return bytes(out)


def without_comment(line):
    """The line up to a ';' that is not in a string."""
    if '"' not in line:
        return line.split(";", 1)[0]
    in_string = escaped = False
    for i, c in enumerate(line):
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == ";":
            return line[:i]
    return line


def statements(lines):
    """Each line as (line number, its label or None, the rest without the
    comment); a line may hold a label and a statement."""
    for number, raw in enumerate(lines, 1):
        line = without_comment(raw).strip()
        label = None
        if m := re.match(r"([A-Za-z_.$][\w.$]*):\s*(.*)", line):
            label, line = m[1], m[2]
        if label or line:
            yield number, label, line


class Program:
    def __init__(self):
        self.r = [REGISTER_VALUE_AT_START] * 16
        self.m = bytearray(0x10000)
        # The flags as msp430_reference gives them, or the (result, width,
        # C, V) that they follow from until something reads them.
        self.flag_state = [dict.fromkeys("CZNV", False)]
        self.output = bytearray()
        self.steps = [self.halt]
        self.where = ["the halt"]
        self.data = bytearray()
        self.globals = {}
        self.scopes = collections.defaultdict(dict)
        self.helpers = self.runtime_helpers()
        # Instructions that name no symbol, decoded once for every piece.
        self.decoded = {}

    # Loading -------------------------------------------------------------
    def mark(self):
        return (len(self.steps), len(self.data), dict(self.globals),
                {scope: dict(names) for scope, names in self.scopes.items()})

    def back_to(self, mark):
        steps, data, globals_, scopes = mark
        del self.steps[steps:], self.where[steps:], self.data[data:]
        self.globals = dict(globals_)
        self.scopes = collections.defaultdict(dict, {s: dict(n) for s, n in scopes.items()})

    def load(self, lines, scope, name="program"):
        """Lays out the lines' sections after what is loaded, then decodes
        them: names first, so that code and data may name what follows."""
        section = function = None
        code, data, labels, global_names = [], [], [], set()
        data_end = DATA_BASE + len(self.data)
        for number, label, text in statements(lines):
            where = f"{name}:{number}"
            if label:
                if section is None:
                    raise Unmodelled(f"{where}: the label {label} is in no section")
                labels.append((label, CODE_BASE + 2 * (len(self.steps) + len(code))
                               if section == "code" else data_end))
                if section == "code" and not label.startswith(".L"):
                    function = label
            if not text:
                continue
            word, rest = (text.split(None, 1) + [""])[:2]
            if not word.startswith("."):
                if section != "code":
                    raise Unmodelled(f"{where}: an instruction outside a code section: {text}")
                code.append((f"{where} in {function}", text))
            elif word in DATA_DIRECTIVES:
                if section == "code" and word != ".p2align":
                    raise Unmodelled(f"{where}: data in a code section")
                if section == "data":
                    if word == ".p2align":
                        word, rest = ".zero", str(-data_end & ((1 << int(rest.split(",")[0])) - 1))
                    data.append((where, word, rest))
                    data_end += len(self.data_bytes(word, rest, None))
            else:
                section = self.directive(word, rest, where, global_names) or section
        names = self.scopes[scope]
        for label, address in labels:
            if label in global_names:
                if label in self.globals:
                    raise Fault(f"{name}: {label} is defined twice")
                self.globals[label] = address
            else:
                names[label] = address
        symbols = collections.ChainMap(names, self.globals)
        for where, word, rest in data:
            self.data += self.data_bytes(word, rest, symbols)
        decoded = self.decoded
        for where, text in code:
            step = decoded.get(text)
            if step is None:
                step = self.decode(text, symbols)
                if NAMELESS.fullmatch(text):
                    decoded[text] = step
            self.steps.append(step)
            self.where.append(f"{where}: {text}")
        if len(self.steps) * 2 + CODE_BASE > CODE_END:
            raise Unmodelled("more code than the interpreter's code addresses hold")
        if DATA_BASE + len(self.data) > CODE_BASE:
            raise Unmodelled("more data than the interpreter's data addresses hold")

    def directive(self, word, rest, where, global_names):
        """A section's kind when the directive opens one; the names it makes
        global noted; None for every other."""
        if word == ".section":
            name = rest.split(",")[0].strip().strip('"')
            if name.startswith(".text"):
                return "code"
            if re.match(r"\.(data|bss|rodata)\b", name):
                return "data"
            return "other"
        if word in (".text", ".data", ".bss"):
            return "code" if word == ".text" else "data"
        if word == ".globl":
            global_names.update(n.strip() for n in rest.split(","))
        elif word not in IGNORED_DIRECTIVES and word not in DATA_DIRECTIVES:
            raise Unmodelled(f"{where}: the interpreter does not know {word}")
        return None

    @staticmethod
    def data_bytes(word, rest, symbols):
        """A data directive's bytes; with no symbols, bytes of the right
        size for its layout."""
        if word in (".asciz", ".ascii"):
            text = unescape(re.fullmatch(r'"(.*)"', rest)[1])
            return text + b"\0" if word == ".asciz" else text
        if word == ".zero":
            size, _, fill = rest.partition(",")
            return bytes([int(fill or "0", 0) & 0xFF]) * int(size, 0)
        size = DATA_DIRECTIVES[word]
        out = bytearray()
        for item in rest.split(","):
            value = 0 if symbols is None else msp430.constant(item, symbols)
            out += (value & ((1 << (8 * size)) - 1)).to_bytes(size, "little")
        return bytes(out)

    # Run -----------------------------------------------------------------
    def run(self, *entries, scope=None, limit=STEP_LIMIT):
        """Calls each entry, a name, in turn, with SP at STACK_TOP and the
        halt's address pushed: the first with every register and flag clear
        and the memory as the data leave it, each other as the one before
        left them. Gives what they wrote with TableWrite. A program that
        faults raises Fault with the instruction's place, and so does one
        that runs more than limit instructions in one call."""
        names = collections.ChainMap(self.scopes.get(scope, {}), self.globals)
        r, m = self.r, self.m
        r[:] = [REGISTER_VALUE_AT_START] * 16
        m[:] = bytes(0x10000)
        m[DATA_BASE:DATA_BASE + len(self.data)] = self.data
        self.flag_state[0] = dict.fromkeys("CZNV", False)
        self.output = bytearray()
        for entry in entries:
            if entry not in names:
                raise Unmodelled(f"no {entry} in the program")
            r[SP] = STACK_TOP - 2
            self.store_word(STACK_TOP - 2, CODE_BASE)
            self.until_halt(self.index_of(names[entry]), entry, limit)
        return bytes(self.output)

    def until_halt(self, pc, entry, limit):
        steps = self.steps
        try:
            for _ in itertools.repeat(None, limit):
                pc = steps[pc](pc + 1)
        except Halt:
            return
        except msp430.Unknown as e:
            raise Unmodelled(f"{self.where[pc]}: {e}") from None
        except Fault as e:
            raise type(e)(f"{self.where[pc]}: {e}") from None
        raise Fault(f"{self.where[pc]}: {entry} runs for more than {limit} instructions")

    def halt(self, pc):
        raise Halt()

    def index_of(self, address):
        index = (address - CODE_BASE) >> 1
        if address & 1 or not 0 <= index < len(self.steps):
            raise Fault(f"control goes to {address:#06x}, where there is no instruction")
        return index

    def flags(self):
        state = self.flag_state
        flags = state[0]
        if type(flags) is tuple:
            flags = state[0] = msp430.flags_after(*flags)
        return flags

    def load_word(self, address):
        if address & 1:
            raise Fault(f"a word at the odd address {address:#06x}")
        return self.m[address] | self.m[address + 1] << 8

    def store_word(self, address, value):
        if address & 1:
            raise Fault(f"a word at the odd address {address:#06x}")
        self.m[address] = value & 0xFF
        self.m[address + 1] = value >> 8

    # Decoding --------------------------------------------------------------
    def decode(self, text, symbols):
        """The instruction as a closure: given the index after it, it does
        what the instruction does and gives the index that comes next. One
        that cannot be decoded faults when it runs, not before: a piece may
        hold what its run never reaches."""
        try:
            mnemonic, operands = msp430.split(msp430.core_form(text))
            name, _, suffix = mnemonic.partition(".")
            width = BYTE if suffix == "b" else WORD
            if name == "jmp" or name in msp430.CONDITIONS:
                return self.jump(name, self.code_label(operands[0], symbols))
            if name == "call":
                return self.call(operands[0], symbols)
            if name in msp430.TWO_OPERANDS:
                source = self.operand(operands[0], symbols)
                destination = self.operand(operands[1], symbols)
                if name == "mov":
                    return self.move(source, destination, width)
                return self.two_operands(name, source, destination, width)
            if name in msp430.ONE_OPERAND:
                operand = self.operand(operands[0], symbols)
                if name == "push":
                    return self.push(operand, width)
                if name in ("swpb", "sxt") and width is BYTE:
                    raise Fault(f"{name} has no byte form")
                return self.one_operand(name, operand, width)
            raise Unmodelled(f"the interpreter does not know {name}")
        except Fault as e:
            fault = e
        except (msp430.Unknown, IndexError, ValueError) as e:
            fault = Unmodelled(f"the interpreter cannot decode this: {e}")

        def undecoded(pc):
            raise fault
        return undecoded

    def code_label(self, text, symbols):
        """The index of a label in code, which may come later in the piece."""
        address = msp430.constant(text, symbols)
        if address & 1 or not CODE_BASE <= address < CODE_END:
            raise Fault(f"{text} is not a label in code")
        return (address - CODE_BASE) >> 1

    def operand(self, text, symbols):
        """("register", n), ("constant", value) or ("memory", kind, register,
        offset): kind "absolute", "indexed", "indirect" or "increment"."""
        if text in REGISTERS:
            return "register", REGISTERS[text]
        if text.startswith("#"):
            return "constant", msp430.constant(text[1:], symbols)
        if text.startswith("&"):
            return "memory", "absolute", None, msp430.constant(text[1:], symbols) & 0xFFFF
        if m := re.fullmatch(r"@(\w+)(\+?)", text):
            return "memory", "increment" if m[2] else "indirect", REGISTERS[m[1]], 0
        if m := re.fullmatch(r"(.*)\((\w+)\)", text):
            return "memory", "indexed", REGISTERS[m[2]], msp430.constant(m[1] or "0", symbols)
        raise Unmodelled(f"an operand the interpreter does not know: {text!r}")

    def address_of(self, operand, width):
        """A function giving a memory operand's address at run time; an
        autoincrement steps its register as it is read: by 1 for a byte,
        2 for a word, 2 always for SP."""
        _, kind, n, offset = operand
        r = self.r
        if kind == "absolute":
            return lambda: offset
        if kind == "indexed":
            return lambda: (r[n] + offset) & 0xFFFF
        if kind == "indirect":
            return lambda: r[n]
        step = 2 if width is WORD or n == SP else 1

        def increment():
            address = r[n]
            r[n] = (address + step) & 0xFFFF
            return address
        return increment

    def reader(self, operand, width):
        """A function giving the operand's value at run time; the most
        common places each read without a call of their own."""
        r, m, mask = self.r, self.m, width.mask
        if operand[0] == "constant":
            value = operand[1] & mask
            return lambda: value
        if operand[0] == "register":
            n = operand[1]
            if n == SR:
                return lambda: msp430.status_word(self.flags()) & mask
            if n in (PC, 3):
                raise Unmodelled(f"r{n} as a source")
            return lambda: r[n] & mask
        _, kind, n, offset = operand
        if kind == "indexed" and width is WORD:
            def indexed_word():
                address = (r[n] + offset) & 0xFFFF
                if address & 1:
                    raise Fault(f"a word at the odd address {address:#06x}")
                return m[address] | m[address + 1] << 8
            return indexed_word
        if kind == "indexed":
            return lambda: m[(r[n] + offset) & 0xFFFF]
        if kind == "increment" and width is WORD:
            def next_word():
                address = r[n]
                if address & 1:
                    raise Fault(f"a word at the odd address {address:#06x}")
                r[n] = (address + 2) & 0xFFFF
                return m[address] | m[address + 1] << 8
            return next_word
        address = self.address_of(operand, width)
        if width is BYTE:
            return lambda: m[address()]
        load = self.load_word
        return lambda: load(address())

    def writer(self, operand, width):
        """A function that writes a value, already of the width, to a memory
        operand."""
        r, m = self.r, self.m
        if operand[0] != "memory":
            raise Fault("a write to a constant")
        _, kind, n, offset = operand
        if kind == "indexed" and width is WORD:
            def indexed_word(value):
                address = (r[n] + offset) & 0xFFFF
                if address & 1:
                    raise Fault(f"a word at the odd address {address:#06x}")
                m[address] = value & 0xFF
                m[address + 1] = value >> 8
            return indexed_word
        address = self.address_of(operand, width)
        if width is BYTE:
            def to_byte(value):
                m[address()] = value
            return to_byte
        store = self.store_word
        return lambda value: store(address(), value)

    @staticmethod
    def register_of(operand):
        """The register an operand names, when it is one that an instruction
        may write: r1 and r4 to r15."""
        if operand[0] == "register" and operand[1] not in (PC, SR, 3):
            return operand[1]
        return None

    def memory_place(self, operand, width):
        """For a memory destination that is also read: a function giving
        its address, one reading there and one writing there."""
        if operand[0] != "memory":
            raise Fault(f"{operand} as the destination")
        if operand[1] == "increment":
            raise Fault("an autoincrement as the destination")
        m = self.m
        if width is BYTE:
            def write_byte(address, value):
                m[address] = value
            return self.address_of(operand, width), m.__getitem__, write_byte
        return self.address_of(operand, width), self.load_word, self.store_word

    def move(self, source, destination, width):
        r, mask = self.r, width.mask
        if destination == ("register", PC):
            if width is BYTE:
                raise Fault("mov.b into the PC")
            read, index_of = self.reader(source, WORD), self.index_of
            return lambda pc: index_of(read())
        n, s = self.register_of(destination), self.register_of(source)
        if n is not None and s is not None:
            def register_to_register(pc):
                r[n] = r[s] & mask
                return pc
            return register_to_register
        if n is not None and source[0] == "constant":
            value = source[1] & mask

            def constant_to_register(pc):
                r[n] = value
                return pc
            return constant_to_register
        if n is not None:
            read = self.reader(source, width)

            def to_register(pc):
                r[n] = read()
                return pc
            return to_register
        if destination[0] == "register":
            raise Unmodelled(f"a move into r{destination[1]}")
        write = self.writer(destination, width)
        if s is not None:
            def register_to_memory(pc):
                write(r[s] & mask)
                return pc
            return register_to_memory
        read = self.reader(source, width)

        def to_memory(pc):
            write(read())
            return pc
        return to_memory

    def two_operands(self, name, source, destination, width):
        """add to xor: what they compute and the flags are the reference's;
        the source is read before the destination's place is found."""
        if destination == ("register", SR) and name in ("bic", "bis"):
            read, state, flags = self.reader(source, WORD), self.flag_state, self.flags

            def status_bits(pc):
                state[0] = msp430.status_bits_changed(flags(), name, read())
                return pc
            return status_bits
        computation, carry_in, writes = msp430.TWO_OPERAND_COMPUTATIONS[name]
        r, mask, state, flags = self.r, width.mask, self.flag_state, self.flags
        takes_carry = carry_in is CARRY_IN
        n, s = self.register_of(destination), self.register_of(source)
        if n is not None and (s is not None or source[0] == "constant"):
            value = source[1] & mask if s is None else None

            def register_or_constant_into_register(pc):
                result, carry, overflow = computation(
                    r[n] & mask, r[s] & mask if s is not None else value,
                    int(flags()["C"]) if takes_carry else carry_in, width)
                if carry is not None:
                    state[0] = (result, width, carry, overflow)
                if writes:
                    r[n] = result
                return pc
            return register_or_constant_into_register
        read = self.reader(source, width)
        if n is not None:
            def into_register(pc):
                result, carry, overflow = computation(
                    r[n] & mask, read(), int(flags()["C"]) if takes_carry else carry_in, width)
                if carry is not None:
                    state[0] = (result, width, carry, overflow)
                if writes:
                    r[n] = result
                return pc
            return into_register
        place, load, store = self.memory_place(destination, width)

        def into_memory(pc):
            value = read()
            address = place()
            result, carry, overflow = computation(
                load(address), value, int(flags()["C"]) if takes_carry else carry_in, width)
            if carry is not None:
                state[0] = (result, width, carry, overflow)
            if writes:
                store(address, result)
            return pc
        return into_memory

    def one_operand(self, name, operand, width):
        computation, carry_in = msp430.ONE_OPERAND_COMPUTATIONS[name]
        r, mask, state, flags = self.r, width.mask, self.flag_state, self.flags
        takes_carry = carry_in is CARRY_IN
        n = self.register_of(operand)
        if n is not None:
            def in_register(pc):
                result, carry, overflow = computation(
                    r[n] & mask, int(flags()["C"]) if takes_carry else carry_in, width)
                if carry is not None:
                    state[0] = (result, width, carry, overflow)
                r[n] = result
                return pc
            return in_register
        place, load, store = self.memory_place(operand, width)

        def in_memory(pc):
            address = place()
            result, carry, overflow = computation(
                load(address), int(flags()["C"]) if takes_carry else carry_in, width)
            if carry is not None:
                state[0] = (result, width, carry, overflow)
            store(address, result)
            return pc
        return in_memory

    def push(self, operand, width):
        r, m = self.r, self.m
        read = self.reader(operand, width)

        def push(pc):
            value = read()
            sp = r[SP] = (r[SP] - 2) & 0xFFFF
            m[sp] = value & 0xFF
            m[sp + 1] = value >> 8
            return pc
        return push

    def call(self, text, symbols):
        r, store = self.r, self.store_word
        if text.startswith("#"):
            name = text[1:]
            if name not in symbols:
                if name not in self.helpers:
                    raise Unmodelled(f"a call of {name}, which neither the program nor the "
                                     f"interpreter defines")
                return self.helpers[name]
            target = self.code_label(name, symbols)

            def call(pc):
                r[SP] = (r[SP] - 2) & 0xFFFF
                store(r[SP], CODE_BASE + 2 * pc)
                return target
            return call
        read, index_of = self.reader(self.operand(text, symbols), WORD), self.index_of

        def call_indirect(pc):
            target = index_of(read())
            r[SP] = (r[SP] - 2) & 0xFFFF
            store(r[SP], CODE_BASE + 2 * pc)
            return target
        return call_indirect

    def jump(self, name, target):
        if name == "jmp":
            return lambda pc: target
        condition, flags = msp430.CONDITIONS[name], self.flags
        return lambda pc: target if condition(flags()) else pc

    # The run-time helpers ----------------------------------------------------
    def runtime_helpers(self):
        """What clang calls without defining it: the MSP430 EABI's helpers
        (arguments in r12 to r15, a 32-bit value's low word first, a shift's
        count after its value; the result in r12, or r12 and r13), the C
        library's memory functions, and the differential test's
        TableWrite(text, length), whose bytes are the program's output. Each
        changes no register but its result's."""
        r, m = self.r, self.m

        def value_at(low, bits):
            return r[low] | r[low + 1] << 16 if bits == 32 else r[low]

        def give(value, bits):
            r[12] = value & 0xFFFF
            if bits == 32:
                r[13] = (value >> 16) & 0xFFFF

        def signed(value, bits):
            return value - (1 << bits) if value >> (bits - 1) else value

        def multiplication(bits):
            def multiply():
                give(value_at(12, bits) * value_at(12 + bits // 16, bits), bits)
            return multiply

        def division(bits, is_signed, remainder):
            # C's division: the quotient truncated toward zero, the
            # remainder with the dividend's sign.
            def divide():
                a, b = value_at(12, bits), value_at(12 + bits // 16, bits)
                if is_signed:
                    a, b = signed(a, bits), signed(b, bits)
                if b == 0:
                    raise Fault("a division by zero")
                quotient = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
                give(a - quotient * b if remainder else quotient, bits)
            return divide

        def shift(kind, bits, count=None):
            def shift_by():
                value = value_at(12, bits)
                n = r[12 + bits // 16] if count is None else count
                give(value << n if kind == "sll" else
                     value >> n if kind == "srl" else signed(value, bits) >> n, bits)
            return shift_by

        def span(start, length):
            if start + length > len(m):
                raise Fault(f"{length} bytes from {start:#06x} run past the memory's end")
            return slice(start, start + length)

        def copy():
            # memcpy and memmove(to, from, length): to is given back, and r12
            # holds it already.
            m[span(r[12], r[14])] = bytes(m[span(r[13], r[14])])

        def fill():
            m[span(r[12], r[14])] = bytes([r[13] & 0xFF]) * r[14]

        def length():
            end = m.find(0, r[12])
            if end < 0:
                raise Fault("a string without its end")
            give(end - r[12], 16)

        def write():
            self.output += m[span(r[12], r[13])]

        actions = {"__mspabi_mpyi": multiplication(16), "__mspabi_mpyl": multiplication(32),
                   "memcpy": copy, "memmove": copy, "memset": fill, "strlen": length,
                   "TableWrite": write}
        for suffix, bits, is_signed in (("i", 16, True), ("u", 16, False), ("li", 32, True),
                                        ("ul", 32, False)):
            actions[f"__mspabi_div{suffix}"] = division(bits, is_signed, False)
            actions[f"__mspabi_rem{suffix}"] = division(bits, is_signed, True)
        for kind in ("sll", "srl", "sra"):
            for suffix, bits in (("i", 16), ("l", 32)):
                actions[f"__mspabi_{kind}{suffix}"] = shift(kind, bits)
                for count in range(1, 16):
                    actions[f"__mspabi_{kind}{suffix}_{count}"] = shift(kind, bits, count)

        def helper(action):
            def call(pc):
                action()
                return pc
            return call
        return {name: helper(action) for name, action in actions.items()}


# An instruction of registers and numbers alone, whose closure any piece
# may share.
NAMELESS = re.compile(r"[a-z.]+(?:\s+(?:#-?\d+|@?r\d+\+?|-?\d*\(r\d+\))"
                      r"(?:,\s*(?:-?\d*\(r\d+\)|r\d+))?)?")
DATA_DIRECTIVES = {".byte": 1, ".short": 2, ".long": 4, ".zero": None, ".asciz": None,
                   ".ascii": None, ".p2align": None}
IGNORED_DIRECTIVES = {".file", ".type", ".size", ".ident", ".addrsig", ".addrsig_sym",
                      ".weak", ".local", ".hidden"}
