"""The MSP430's operands as the translator takes them, and its one exception:
what it does not know stops it."""

import re

from instructions import LOW, MAPPED, SLOTS, STACK_POINTER, STATUS_REGISTER


class Unknown(Exception):
    pass


class Operand:
    """An MSP430 operand: kind "imm" (#expr), "reg", "mem" (expr(rN),
    @rN as 0(rN), or &expr, absolute: reg None) or "postinc" (@rN+)."""

    def __init__(self, text):
        self.text = text
        self.reg = None
        self.expr = "0"
        if m := re.fullmatch(r"r(\d+)", text):
            self.kind, self.reg = "reg", int(m[1])
        elif m := re.fullmatch(r"#(.+)", text):
            self.kind, self.expr = "imm", m[1]
        elif m := re.fullmatch(r"&(.+)", text):
            self.kind, self.expr = "mem", m[1]
        elif m := re.fullmatch(r"@r(\d+)(\+?)", text):
            self.kind, self.reg = ("postinc" if m[2] else "mem"), int(m[1])
        elif m := re.fullmatch(r"(.*)\(r(\d+)\)", text):
            self.kind, self.expr, self.reg = "mem", m[1] or "0", int(m[2])
        else:
            raise Unknown(f"unknown operand {text!r}")
        if self.reg is not None and self.reg not in MAPPED and self.reg not in SLOTS:
            if not (self.kind == "reg" and self.reg == STATUS_REGISTER):
                raise Unknown(f"unknown register in {text!r}")
        if self.kind == "postinc" and self.reg == STACK_POINTER:
            # The MSP430 steps SP by 2 even for a byte: clang pops instead.
            raise Unknown(f"an autoincrement of the stack pointer: {text!r}")

    def kind_name(self):
        """The operand's kind as the forms name it (instructions.py)."""
        if self.kind == "reg":
            if self.reg == STACK_POINTER:
                return "sp"
            if self.reg == STATUS_REGISTER:
                return "sr"
            if self.reg in SLOTS:
                return "m"
            return "b" if MAPPED[self.reg] in LOW else "i"
        return {"imm": "#", "mem": "mem", "postinc": "@+"}[self.kind]

    def value(self):
        """The immediate as a number, or None for an expression."""
        try:
            return int(self.expr, 0)
        except ValueError:
            return None

    def token(self, byte=False):
        """The immediate as AX's contents are noted: its value as the
        register would hold it, or its expression."""
        value = self.value()
        if value is None:
            return ("#", self.expr)
        return ("#", str(value & (0xFF if byte else 0xFFFF)))


def split_operands(text):
    return [part.strip() for part in text.split(",")] if text.strip() else []


def slot(reg, byte_offset=0):
    return f"__msp_r{reg}" + (f"+{byte_offset}" if byte_offset else "")
