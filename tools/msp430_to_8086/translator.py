"""The translator of one file's rows: each instruction by the table's facts,
a few runs of them as one, with what it knows of the flags, of AX and of BP
as it goes."""

import re

from instructions import (BASES, CLOBBERS, FLAGS, HIGH, JUMPS, KEEPS, LOW, MAPPED, NOT_ZERO,
                          OPERATIONS, RIGHT, SHAPE_DESTINATIONS, SHAPE_SOURCES, SHORT_FORMS,
                          STACK_POINTER, STATUS_REGISTER, STATUS_WORD, UNCONDITIONAL, UNKNOWN)
from operands import Operand, Unknown, slot
from rows import Flow, expand

# The callee-saved registers in the order clang's epilogues pop them: a
# function's last pops are the end of this list. Runs of three or more
# become a jump into one shared tail of these pops.
EPILOGUE_ORDER = (4, 5, 6, 7, 8, 9, 10)
SHARED_EPILOGUE_LEAST = 3
# Runs of one-bit shifts of a register, as one shift by CL: from how many
# steps on that is shorter, by where the register lives and whether it is a
# byte (CX and the bytes of SI and DI shift in AX). A word shifts
# by at most 15, a byte by 7, which every 8086 and later does alike (later
# ones take the count modulo 32).
SHIFT_RUN_LEAST = {("b", False): 4, ("b", True): 3, ("i", False): 4, ("i", True): 2,
                   ("m", False): 3, ("m", True): 2, ("cx", False): 6, ("cx", True): 4}
SHIFT_RUN_MOST = {False: 15, True: 7}
# sub $n, %sp with a byte immediate: where a function's pushes are longer,
# it takes their place.
SUB_FROM_SP_BYTES = 3


class Translator:
    def __init__(self):
        self.out = []
        self.forms = set()
        self.epilogue_from = 0
        self.empty_section = False
        self.in_code = True
        self.no_return_entries = set()
        self.flow = Flow([])
        # The flags as each jump to a label leaves them, and whether the
        # row before a label falls through into it.
        self.arriving = {}
        self.reachable = False
        self.reset()

    def enter(self, label):
        """At a label: the flags as every way into it leaves them, where all
        of them agree and come from above; the scratch registers' contents
        forgotten."""
        ways = self.arriving.pop(label, [])
        if self.reachable:
            ways.append(dict(self.flags))
        self.reset()
        if ways and label not in self.flow.back_targets and label not in self.flow.escaped:
            self.flags = {flag: ways[0][flag] if all(way[flag] == ways[0][flag] for way in ways)
                          else UNKNOWN for flag in FLAGS}
        self.reachable = True

    def leave(self):
        """After a jump, a branch or a return: the next row is reached only
        through a label."""
        self.reset()
        self.reachable = False

    def reset(self):
        """At a call: nothing known."""
        self.flags = dict.fromkeys(FLAGS, UNKNOWN)
        self.sp_bias = 0
        # What BP holds: ("sp", k), the MSP430's SP less k, or ("r", n),
        # register n; and the register values and immediates AX holds.
        self.bp = None
        self.ax = frozenset()

    def emit(self, text):
        self.out.append("\t" + text)

    # The scratch registers' contents --------------------------------------
    def set_ax(self, *tokens):
        self.ax = frozenset(tokens)

    def written(self, reg):
        """Register reg has a new value."""
        self.ax -= {("r", reg)}
        if self.bp == ("r", reg) or (reg == STACK_POINTER and self.bp and self.bp[0] == "sp"):
            self.bp = None

    # Operands ------------------------------------------------------------
    def register(self, reg, byte=False):
        name = MAPPED[reg]
        return f"%{LOW[name]}" if byte else f"%{name}"

    def word_of(self, reg):
        """A register's value as a word operand: its 8086 register, AX
        where AX holds it, or its memory word."""
        if reg in MAPPED:
            return f"%{MAPPED[reg]}"
        return "%ax" if ("r", reg) in self.ax else slot(reg)

    def base(self, reg):
        """The 8086 register that addresses through rN, BP set up where
        needed, and the offset to add."""
        if reg == STACK_POINTER:
            if self.bp is None or self.bp[0] != "sp":
                self.emit("mov %sp, %bp")
                self.bp = ("sp", self.sp_bias)
            return "bp", self.bp[1]
        name = MAPPED.get(reg)
        if name in BASES:
            return name, 0
        if self.bp != ("r", reg):
            self.emit(f"mov {self.word_of(reg)}, %bp")
            self.bp = ("r", reg)
        return "bp", 0

    def memory(self, op, byte_offset=0):
        """The 8086 memory operand for a mem or postinc operand, or for a
        register that lives in a memory word."""
        if op.kind == "reg":
            return slot(op.reg, byte_offset)
        if op.reg is None:
            return op.expr + (f"+{byte_offset}" if byte_offset else "")
        base, offset = self.base(op.reg)
        expr = op.expr
        if offset or byte_offset:
            expr = f"{expr}+{offset + byte_offset}"
        return f"{expr}(%{base})"

    def status_word(self):
        """AX = the MSP430's status register, made from the flags."""
        for flag in FLAGS:
            if self.flags[flag] not in (STATUS_WORD if flag == "C" else (RIGHT,)):
                raise Unknown(f"the status register is read where the flag {flag} is not known")
        self.emit(f"call {STATUS_WORD[self.flags['C']]}")
        self.set_ax()

    def load_ax(self, op, byte):
        """AX (AL) = the source operand's value."""
        scratch = "%al" if byte else "%ax"
        if op.kind == "reg" and op.reg == STATUS_REGISTER:
            self.status_word()
            return scratch
        if op.kind == "imm":
            if op.token() not in self.ax:
                self.emit(f"mov ${op.expr}, %ax")
                self.set_ax(op.token())
            return scratch
        if op.kind == "reg":
            if ("r", op.reg) in self.ax:
                return scratch
            if op.reg in MAPPED:
                self.emit(f"mov %{MAPPED[op.reg]}, %ax")
                self.set_ax(("r", op.reg))
                return scratch
            self.emit(f"mov{'b' if byte else 'w'} {slot(op.reg)}, {scratch}")
            self.set_ax(*([] if byte else [("r", op.reg)]))
            return scratch
        self.emit(f"mov{'b' if byte else 'w'} {self.memory(op)}, {scratch}")
        self.set_ax()
        return scratch

    def increment(self, op, byte, live):
        """After a read through @rN+: rN steps past what was read, the flags
        kept where they are read later."""
        step = 1 if byte else 2
        name = MAPPED.get(op.reg)
        if not live and name:
            for _ in range(step):
                self.emit(f"inc %{name}")
        elif name in BASES:
            self.emit(f"lea {step}(%{name}), %{name}")
        elif not live:
            self.emit(f"addw ${step}, {slot(op.reg)}")
        else:
            self.base(op.reg)
            self.emit(f"lea {step}(%bp), %bp")
            self.emit(f"mov %bp, {'%' + name if name else slot(op.reg)}")
            self.written(op.reg)
            self.bp = ("r", op.reg)
            return
        self.written(op.reg)

    # Flags ---------------------------------------------------------------
    def require(self, names, what):
        for name in names:
            if self.flags[name] == UNKNOWN:
                raise Unknown(f"the flag {name} is read where it is not known ({what})")

    def take_carry(self, wanted):
        """CF as the operation takes it: the MSP430's C (RIGHT) or its
        inverse (INVERTED)."""
        self.require("C", "the carry in")
        if self.flags["C"] == NOT_ZERO:
            raise Unknown("the carry in after a logical operation")
        if self.flags["C"] != wanted:
            self.emit("cmc")
            self.flags["C"] = wanted

    def settle_flags(self, effects, live, wrapped):
        for flag, how in effects.items():
            if how == KEEPS or (how == CLOBBERS and wrapped):
                continue
            if how == CLOBBERS:
                self.flags[flag] = UNKNOWN
            else:
                if how == UNKNOWN and flag in live:
                    raise Unknown(f"the flag {flag} is read later, and this form leaves it "
                                  "unknown")
                self.flags[flag] = how

    def wrap(self, effects, live):
        """PUSHF where the 8086 form changes a flag the MSP430 keeps and a
        later instruction reads."""
        if any(effects[flag] == CLOBBERS for flag in live):
            self.emit("pushf")
            self.sp_bias += 2
            return True
        return False

    def unwrap(self, wrapped):
        if wrapped:
            self.emit("popf")
            self.sp_bias -= 2

    # Instructions --------------------------------------------------------
    def instruction(self, mnemonic, operands, live):
        if mnemonic in JUMPS:
            self.jump(mnemonic, operands)
            return
        if mnemonic == UNCONDITIONAL:
            self.forms.add(mnemonic)
            self.emit(f"jmp {operands[0]}")
            self.arrive(operands[0])
            self.leave()
            return
        name, byte, operand_texts = expand(mnemonic, operands)
        op = OPERATIONS.get(name)
        if op is None:
            raise Unknown(f"unknown instruction {mnemonic!r}")
        if byte and not op.byte:
            raise Unknown(f"{name} has no byte form")
        if len(operand_texts) != op.operands:
            raise Unknown(f"{name} takes {op.operands} operands")
        ops = [Operand(text) for text in operand_texts]
        getattr(self, f"emit_{op.shape}")(name, op, byte, ops, live)

    def takes(self, name, op, byte, src=None, dst=None):
        """Refuses what the shape does not take; notes the form taken."""
        if byte and "sp" in (src and src.kind_name(), dst and dst.kind_name()):
            raise Unknown("a byte operation on the stack pointer")
        if src and src.kind_name() not in SHAPE_SOURCES[op.shape]:
            raise Unknown(f"{name} cannot take {src.text!r}")
        if dst and dst.kind_name() not in SHAPE_DESTINATIONS[op.shape]:
            raise Unknown(f"{name} cannot write {dst.text!r}")
        w = ".b" if byte else ""
        if op.shape == "alu":
            self.forms |= {f"{name}{w} {dst.kind_name()}", f"source{w} {src.kind_name()}"}
        else:
            self.forms.add(name + w + "".join(f" {o.kind_name()}" for o in (src, dst) if o))

    def jump(self, mnemonic, operands):
        reads, by_sense = JUMPS[mnemonic]
        self.require(reads, mnemonic)
        # Every sense a flag can have after an operation is one its jumps
        # take (the table's tests hold them to it); jge and jl take N and V
        # right.
        sense = self.flags[reads[0]]
        self.forms.add(f"{mnemonic} {sense}")
        self.emit(f"{by_sense[sense]} {operands[0]}")
        self.arrive(operands[0])

    def arrive(self, label):
        """A jump to label: the flags it leaves there."""
        if label in self.flow.labels:
            self.arriving.setdefault(label, []).append(dict(self.flags))

    def emit_alu(self, name, op, byte, ops, live):
        src, dst = ops
        self.takes(name, op, byte, src, dst)
        src_kind, dst_kind = src.kind_name(), dst.kind_name()
        if src.kind == "postinc" and src.reg == dst.reg:
            raise Unknown("an autoincrement whose register is the destination or addresses it")
        if src.kind == "imm" and self.short_form(name, byte, src, dst, live):
            return
        if name == "mov" and self.move(src, dst, byte, live):
            if src.kind == "postinc":
                self.increment(src, byte, live)
            return
        if op.carry_in:
            self.take_carry(op.carry_in)
        wrapped = self.wrap(op.flags, live)
        if wrapped and src_kind == "sp":
            raise Unknown("the stack pointer read while the flags wait on the stack")
        if byte and dst_kind == "i":
            self.alu_through_al(op, src, dst)
        else:
            held = (not op.writes and dst_kind == "m" and ("r", dst.reg) in self.ax and
                     not self.source_needs_ax(op, src, byte, False))
            s = self.source(op, src, byte, dst_kind in ("m", "mem") and not held)
            if held:
                self.forms.add("compare with ax")
                self.emit(f"{op.x86} {s}, %{'al' if byte else 'ax'}")
            elif dst.kind == "reg" and dst.reg in MAPPED:
                self.emit(f"{op.x86} {s}, {self.register(dst.reg, byte)}")
                if byte and op.writes:
                    self.emit(f"movb $0, %{HIGH[MAPPED[dst.reg]]}")
            else:
                self.emit(f"{op.x86}{'b' if byte else 'w'} {s}, {self.memory(dst)}")
                if byte and op.writes and dst.kind == "reg":
                    self.emit(f"movb $0, {slot(dst.reg, 1)}")
            if op.writes and dst.kind == "reg":
                self.written(dst.reg)
                if not op.reads_destination and s == "%ax":
                    self.ax |= {("r", dst.reg)}
        if src.kind == "postinc":
            self.increment(src, byte, live)
        self.unwrap(wrapped)
        self.settle_flags(op.flags, live, wrapped)

    def move(self, src, dst, byte, live):
        """The moves with a shorter form than their operation's: an
        immediate from AX where AX holds it, a byte immediate into a register
        as the word it makes, and a byte into a memory word through AL.
        True when taken."""
        into_slot = dst.kind_name() == "m"
        if src.kind == "imm":
            value = src.value()
            token = src.token(byte and dst.kind == "reg")
            if dst.kind == "reg" and dst.reg in MAPPED:
                if not byte or value is None:
                    return False
                self.forms.add("move byte immediate")
                self.emit(f"mov ${token[1]}, {self.register(dst.reg)}")
                self.written(dst.reg)
                return True
            d = self.memory(dst)
            if token in self.ax:
                self.forms.add("move immediate from ax")
                self.emit(f"mov %{'al' if byte and not into_slot else 'ax'}, {d}")
            elif into_slot and token == ("#", "0") and not live:
                self.forms.add("move zero through ax")
                self.emit("xor %ax, %ax")
                self.emit(f"mov %ax, {d}")
                self.set_ax(token)
            elif into_slot and byte:
                self.forms.add("move byte immediate")
                self.emit(f"movw ${token[1]}, {d}")
                self.written(dst.reg)
                return True
            else:
                return False
            if into_slot:
                self.written(dst.reg)
                self.ax |= {("r", dst.reg)}
            return True
        if byte and into_slot:
            self.forms.add("move byte through al")
            self.load_ax(src, True)
            self.emit("movb $0, %ah")
            self.emit(f"mov %ax, {slot(dst.reg)}")
            self.written(dst.reg)
            self.set_ax(("r", dst.reg))
            return True
        return False

    def source_needs_ax(self, op, src, byte, into_memory):
        """Whether the source must be in AX (AL): the 8086 has no operand
        for it, or none beside a memory destination."""
        kind = src.kind_name()
        if kind == "sr" or (byte and kind == "i") or (op.complement_source and kind != "#"):
            return True
        if into_memory and kind in ("mem", "@+"):
            return True
        return into_memory and kind == "m" and (byte or ("r", src.reg) not in self.ax)

    def source(self, op, src, byte, into_memory, ax_free=True):
        """The 8086 source operand; AX as it holds a register only where
        AX stays free for it."""
        if self.source_needs_ax(op, src, byte, into_memory):
            s = self.load_ax(src, byte)
            if op.complement_source:
                self.emit(f"not{'b' if byte else 'w'} {s}")
                self.set_ax()
            return s
        if src.kind == "imm":
            return f"${self.complement(src, byte) if op.complement_source else src.expr}"
        if src.kind == "reg" and src.reg in MAPPED:
            return self.register(src.reg, byte)
        if src.kind == "reg":
            if ax_free and ("r", src.reg) in self.ax:
                return "%al" if byte else "%ax"
            return slot(src.reg)
        return self.memory(src)

    def alu_through_al(self, op, src, dst):
        """A byte operation into SI or DI, which have no byte register:
        done in AL."""
        reg = MAPPED[dst.reg]
        same = src.kind == "reg" and src.reg == dst.reg
        if not op.reads_destination:
            self.load_ax(src, True)
        elif same and op.complement_source:
            raise Unknown("bic of a register from itself")
        else:
            temporary = not same and self.source_needs_ax(op, src, True, False)
            if same:
                s = self.load_ax(src, True)
            elif temporary:
                # AX is the destination's: the source waits on the stack.
                self.load_ax(src, False)
                if op.complement_source:
                    self.emit("not %ax")
                    self.set_ax()
                self.emit("push %ax")
                self.sp_bias += 2
                self.emit("mov %sp, %bp")
                self.bp = ("sp", self.sp_bias)
                s = "0(%bp)"
            else:
                s = self.source(op, src, True, False, ax_free=False)
            if ("r", dst.reg) not in self.ax:
                self.emit(f"mov %{reg}, %ax")
            self.emit(f"{op.x86}b {s}, %al")
            if temporary:
                self.emit("pop %bp")
                self.sp_bias -= 2
                self.bp = None
        if op.writes:
            self.emit("movb $0, %ah")
            self.emit(f"mov %ax, %{reg}")
            self.written(dst.reg)
        self.set_ax(("r", dst.reg))

    def complement(self, src, byte):
        value = src.value()
        if value is None:
            raise Unknown(f"bic of an immediate that is not a number: {src.text!r}")
        return (~value) & (0xFF if byte else 0xFFFF)

    def short_form(self, name, byte, src, dst, live):
        """A shorter form for an immediate source (SHORT_FORMS) where it
        serves: True when taken."""
        value = src.value()
        if value is None:
            return False
        bits = 8 if byte else 16
        value &= (1 << bits) - 1
        key = str(value - (value >> (bits - 1) << bits))
        short = SHORT_FORMS.get((name, key))
        if short is None or any(short.flags[flag] in (UNKNOWN, CLOBBERS) for flag in live):
            return False
        kind = dst.kind_name()
        if kind == "sp" or (byte and kind == "i" and name != "mov") or (
                short.destinations == "register" and kind not in ("b", "i")):
            return False
        self.forms.add(f"short {name} #{key}")
        if kind in ("b", "i"):
            # XOR clears the whole register, as a byte MOV of zero does.
            d = self.register(dst.reg, byte and name != "mov")
            w = "b" if byte else ""
        else:
            d = self.memory(dst)
            w = "b" if byte else "w"
        for text in short.x86:
            self.emit(text.format(d, w=w))
        if dst.kind == "reg" and name != "cmp":
            if byte and name != "mov":
                high = f"%{HIGH[MAPPED[dst.reg]]}" if dst.reg in MAPPED else slot(dst.reg, 1)
                self.emit(f"movb $0, {high}")
            self.written(dst.reg)
        self.settle_flags(short.flags, live, False)
        return True

    def emit_shift(self, name, op, byte, ops, live):
        dst, = ops
        self.takes(name, op, byte, dst=dst)
        if op.carry_in:
            self.take_carry(op.carry_in)
        w = "b" if byte else "w"
        kind = dst.kind_name()
        if kind == "i" and byte:
            if ("r", dst.reg) not in self.ax:
                self.emit(f"mov %{MAPPED[dst.reg]}, %ax")
            self.emit(f"{op.x86}b $1, %al")
            self.emit("movb $0, %ah")
            self.emit(f"mov %ax, %{MAPPED[dst.reg]}")
            self.written(dst.reg)
            self.set_ax(("r", dst.reg))
        elif dst.kind == "reg" and dst.reg in MAPPED:
            self.emit(f"{op.x86}{w} $1, {self.register(dst.reg, byte)}")
            if byte:
                self.emit(f"movb $0, %{HIGH[MAPPED[dst.reg]]}")
            self.written(dst.reg)
        else:
            self.emit(f"{op.x86}{w} $1, {self.memory(dst)}")
            if dst.kind == "reg":
                if byte:
                    self.emit(f"movb $0, {slot(dst.reg, 1)}")
                self.written(dst.reg)
        self.settle_flags(op.flags, live, False)

    def through_ax(self, dst, change):
        """dst = change(dst) done in AX: where the 8086 has no form for dst."""
        where = self.word_of(dst.reg) if dst.kind == "reg" else self.memory(dst)
        if where != "%ax":
            self.emit(f"mov {where}, %ax")
        for text in change:
            self.emit(text)
        self.emit(f"mov %ax, {slot(dst.reg) if where == '%ax' else where}")
        if dst.kind == "reg":
            self.written(dst.reg)
            self.set_ax(("r", dst.reg))
        else:
            self.set_ax()

    def emit_swap(self, name, op, byte, ops, live):
        dst, = ops
        self.takes(name, op, byte, dst=dst)
        if dst.kind_name() == "b":
            reg = MAPPED[dst.reg]
            self.emit(f"xchg %{LOW[reg]}, %{HIGH[reg]}")
            self.written(dst.reg)
        else:
            self.through_ax(dst, ["xchg %al, %ah"])

    def emit_extend(self, name, op, byte, ops, live):
        dst, = ops
        self.takes(name, op, byte, dst=dst)
        self.through_ax(dst, ["cbw"] + (["test %ax, %ax"] if live else []))
        self.settle_flags(op.flags if live else dict.fromkeys(FLAGS, CLOBBERS), live, False)

    def emit_push(self, name, op, byte, ops, live):
        src, = ops
        self.takes(name, op, byte, src)
        kind = src.kind_name()
        if kind in ("b", "i"):
            self.emit(f"push %{MAPPED[src.reg]}")
        elif kind in ("m", "mem"):
            where = self.word_of(src.reg) if kind == "m" else self.memory(src)
            self.emit(f"push {where}" if where == "%ax" else f"pushw {where}")
        else:
            self.load_ax(src, False)
            self.emit("push %ax")
        self.written(STACK_POINTER)

    def emit_pop(self, name, op, byte, ops, live):
        dst, = ops
        self.takes(name, op, byte, dst=dst)
        if dst.kind_name() == "m":
            self.emit(f"popw {slot(dst.reg)}")
        else:
            self.emit(f"pop %{MAPPED[dst.reg]}")
        self.written(dst.reg)
        self.written(STACK_POINTER)

    def target(self, name, op, src):
        """Where a call or a branch goes: a label, or an address held in a
        register or in memory (a jump table's entry)."""
        self.takes(name, op, False, src)
        kind = src.kind_name()
        if kind == "#":
            return src.expr
        return f"*{self.word_of(src.reg) if kind != 'mem' else self.memory(src)}"

    def emit_call(self, name, op, byte, ops, live):
        self.emit(f"call {self.target(name, op, ops[0])}")
        self.reset()

    def emit_branch(self, name, op, byte, ops, live):
        self.emit(f"jmp {self.target(name, op, ops[0])}")
        if ops[0].kind == "imm":
            self.arrive(ops[0].expr)
        self.leave()

    def emit_ret(self, name, op, byte, ops, live):
        self.forms.add(name)
        self.emit("ret")
        self.leave()

    def emit_carry(self, name, op, byte, ops, live):
        self.forms.add(name)
        self.emit(op.x86)
        self.settle_flags(op.flags, live, False)

    # Whole sequences -----------------------------------------------------
    def sequence(self, rows, index):
        """A run of instructions from rows[index] that the translator takes
        as one: how many rows it took, or 0."""
        for run in (self.shared_epilogue, self.tail_call, self.sign_fill, self.shift_run,
                    self.unsaved_prologue):
            if taken := run(rows, index):
                self.forms.add(run.__name__.replace("_", " "))
                return taken
        return 0

    def tail_call(self, rows, index):
        """A call to a label whose return is the function's: a jump."""
        _, _, _, mnemonic, operands = rows[index]
        if mnemonic != "call" or not operands[0].startswith("#") or \
                index + 1 == len(rows) or rows[index + 1][3] != "ret":
            return 0
        self.emit(f"jmp {operands[0][1:]}")
        self.leave()
        return 2

    def sign_fill(self, rows, index):
        """SWPB, SXT and seven RRA of one register, clang's way to fill it
        with its sign (a long's high word from an int's): AX's sign shifted
        into the carry and subtracted from itself, or CWD where the register
        is DX. The flags come out unknown."""
        _, _, _, mnemonic, operands = rows[index]
        steps = [("swpb", operands), ("sxt", operands)] + [("rra", operands)] * 7
        if mnemonic != "swpb" or index + len(steps) > len(rows) or \
                [(row[3], row[4]) for row in rows[index:index + len(steps)]] != steps or \
                any(row[1] != "op" for row in rows[index:index + len(steps)]) or \
                self.flow.live_after(index + len(steps) - 1):
            return 0
        dst = Operand(operands[0])
        if dst.kind_name() not in ("b", "i", "m"):
            return 0
        where = self.word_of(dst.reg)
        if where != "%ax":
            self.emit(f"mov {where}, %ax")
        if where == "%dx":
            self.emit("cwd")
            self.written(dst.reg)
            self.set_ax()
        else:
            self.emit("shl $1, %ax")
            self.emit("sbb %ax, %ax")
            self.emit(f"mov %ax, {slot(dst.reg) if where == '%ax' else where}")
            self.written(dst.reg)
            self.set_ax(("r", dst.reg))
        self.flags = dict.fromkeys(FLAGS, UNKNOWN)
        return len(steps)

    def shift_run(self, rows, index):
        """Steps of one bit of one register, each the same (RRA; ADD of the
        register to itself; RRC after CLRC, then RRA, a logical shift): one
        shift by CL, CX kept. V comes out unknown."""
        _, _, _, mnemonic, operands = rows[index]
        start, logical = index, mnemonic == "clrc"
        if logical:
            index += 1
            if index == len(rows) or rows[index][1] != "op" or \
                    rows[index][3] not in ("rrc", "rrc.b"):
                return 0
            mnemonic, operands = rows[index][3], rows[index][4]
            step = ("rra" + mnemonic[3:], operands)
        else:
            step = (mnemonic, operands)
        name, byte = mnemonic.removesuffix(".b"), mnemonic.endswith(".b")
        shifts = {"rra": "sar", "rrc": "shr", "add": "shl"}
        if name not in shifts or not re.fullmatch(r"r\d+", operands[0]) or (
                name == "add" and operands[1:] != operands[:1]):
            return 0
        count = 1
        while index + count < len(rows) and rows[index + count][1] == "op" and \
                (rows[index + count][3], rows[index + count][4]) == step:
            count += 1
        dst = Operand(operands[0])
        kind = "cx" if MAPPED.get(dst.reg) == "cx" else dst.kind_name()
        if count < SHIFT_RUN_LEAST.get((kind, byte), SHIFT_RUN_MOST[byte] + 1) or \
                count > SHIFT_RUN_MOST[byte] or "V" in self.flow.live_after(index + count - 1):
            return 0
        w = "b" if byte else "w"
        in_ax = kind == "cx" or (kind == "i" and byte)
        if in_ax:
            self.emit(f"mov %{MAPPED[dst.reg]}, %ax")
            where = "%al" if byte else "%ax"
        else:
            where = self.register(dst.reg, byte) if kind in ("b", "i") else slot(dst.reg)
        self.emit("push %cx")
        self.emit(f"mov ${count}, %cl")
        self.emit(f"{shifts[name]}{w} %cl, {where}")
        self.emit("pop %cx")
        if in_ax:
            if byte:
                self.emit("movb $0, %ah")
            self.emit(f"mov %ax, %{MAPPED[dst.reg]}")
        elif byte:
            self.emit(f"movb $0, {'%' + HIGH[MAPPED[dst.reg]] if kind == 'b' else slot(dst.reg, 1)}")
        self.written(dst.reg)
        self.set_ax(*([("r", dst.reg)] if in_ax else []))
        self.flags.update(N=RIGHT, Z=RIGHT, C=RIGHT, V=UNKNOWN)
        return index + count - start

    def unsaved_prologue(self, rows, index):
        """The pushes of a function that never returns: its callee-saved
        registers are never restored, so SUB makes the same frame where
        that is shorter."""
        if index not in self.no_return_entries:
            return 0
        pushed = 0
        while rows[index + pushed][3] == "push" and \
                re.fullmatch(r"r\d+", rows[index + pushed][4][0]) and \
                int(rows[index + pushed][4][0][1:]) in EPILOGUE_ORDER:
            pushed += 1
        size = sum(1 if int(row[4][0][1:]) in MAPPED else 4 for row in rows[index:index + pushed])
        if size <= SUB_FROM_SP_BYTES:
            return 0
        self.emit(f"sub ${2 * pushed}, %sp")
        self.written(STACK_POINTER)
        self.flags = dict.fromkeys(FLAGS, UNKNOWN)
        return pushed

    def shared_epilogue(self, rows, index):
        """Pops that end the function as a tail of EPILOGUE_ORDER does, then
        a ret: a jump into the shared tail of those pops."""
        popped = []
        for _, kind, _, mnemonic, operands in rows[index:]:
            if kind != "op":
                return 0
            if mnemonic == "ret":
                break
            if mnemonic != "pop" or not re.fullmatch(r"r\d+", operands[0]):
                return 0
            popped.append(int(operands[0][1:]))
        else:
            return 0
        count = len(popped)
        if count < SHARED_EPILOGUE_LEAST or \
                tuple(popped) != EPILOGUE_ORDER[len(EPILOGUE_ORDER) - count:]:
            return 0
        self.emit(f"jmp __msp_epilogue_{count}")
        self.epilogue_from = max(self.epilogue_from, count)
        self.leave()
        return count + 1

    def epilogue_section(self):
        """The shared tail: from its longest entry this file jumps to on."""
        count = self.epilogue_from
        group = f"__msp_epilogue_from_{count}"
        lines = [f'\t.section .text.{group},"axG",@progbits,{group},comdat']
        for reg in EPILOGUE_ORDER[len(EPILOGUE_ORDER) - count:]:
            left = EPILOGUE_ORDER[::-1].index(reg) + 1
            lines += [f"\t.weak __msp_epilogue_{left}", f"__msp_epilogue_{left}:",
                      f"\tpop %{MAPPED[reg]}" if reg in MAPPED else f"\tpopw {slot(reg)}"]
        return lines + ["\tret"]
