#!/usr/bin/env python3
"""Generates small C++ functions for the differential test of the MSP430
route: the same source is built for the host and for DOS, and every line one
writes must equal the other's.

Each function comes with a runner that calls it over a few fixed cases (edge
values of each argument's type among them) and writes a line a case. The
functions are free of undefined behaviour on the host (32-bit int) and on
the MSP430 (16-bit int) alike: every value's range is followed through the
expressions, and an operation that could overflow, divide by zero or shift
too far is written so that it cannot (in 32-bit unsigned arithmetic, with a
divisor made non-zero, with a shift count masked). Values are kept across
calls of functions that the compiler cannot see into, so that they live in
the registers and memory words a callee saves.

The output is the same for a seed and count on every run:
  generate.py --seed 1 --count 400 --output DIR
writes DIR/functions.cpp (every function and runner), DIR/all.cpp (the host
program's TableMain, which runs them all) and DIR/functions.json (each
function's name, kind and source, for the test's messages)."""

import argparse
import json
import os
import random
import re


class Type:
    def __init__(self, name, bits, signed):
        self.name, self.bits, self.signed = name, bits, signed
        if name == "bool":
            self.lo, self.hi = 0, 1
        elif signed:
            self.lo, self.hi = -(1 << (bits - 1)), (1 << (bits - 1)) - 1
        else:
            self.lo, self.hi = 0, (1 << bits) - 1
        self.suffix = name.capitalize() if name == "bool" else name[0].upper() + name[1:]

    def __repr__(self):
        return self.name


BOOL = Type("bool", 1, False)
S8, U8 = Type("s8", 8, True), Type("u8", 8, False)
S16, U16 = Type("s16", 16, True), Type("u16", 16, False)
S32, U32 = Type("s32", 32, True), Type("u32", 32, False)
INTEGERS = [S8, U8, S16, U16, S32, U32]
TYPES = INTEGERS + [BOOL]
INT16 = (-(1 << 15), (1 << 15) - 1)
INT32 = (-(1 << 31), (1 << 31) - 1)

# What each kind of function stresses; every kind is made for every type.
KINDS = ["arithmetic", "bitwise", "shift", "muldiv", "convert", "branch", "loop", "array",
         "bytes", "struct", "calls", "switch", "global"]


def fits(lo, hi, bounds):
    return bounds[0] <= lo and hi <= bounds[1]


def within(t, lo, hi):
    """The range of a value of range [lo, hi] converted to t."""
    if t is BOOL:
        return (0 if lo <= 0 <= hi else 1, 0 if lo == hi == 0 else 1)
    return (lo, hi) if t.lo <= lo and hi <= t.hi else (t.lo, t.hi)


def promoted_ok(t, lo, hi):
    """Whether an operation on t, in C++'s promoted type, gives the exact
    result [lo, hi] without overflow on both machines: 8 and 16-bit values
    become a 16-bit int on the MSP430 (u16 an unsigned int, which wraps)
    and a 32-bit int on the host."""
    if t in (S8, U8, S16):
        return fits(lo, hi, INT16)
    if t in (U16, S32):
        return fits(lo, hi, INT32)
    return True


def literal(t, v):
    if t is BOOL:
        return "true" if v else "false"
    if v == -(1 << 31):
        return "(-2147483647 - 1)"
    if v == -(1 << 15):
        return "(-32767 - 1)"
    if v < 0:
        return f"({v})"
    return str(v) if v <= 32767 or t.signed else f"{v}u"


def signed_bits(lo, hi):
    """The smallest k with [lo, hi] in [-2^k, 2^k - 1]."""
    k = 0
    while not (-(1 << k) <= lo and hi <= (1 << k) - 1):
        k += 1
    return k


def names(text):
    """The variables an expression reads, to keep two that the compiler
    would find equal out of one comparison."""
    return sorted(set(re.findall(r"\b(?:[a-d]|[a-z]+\d+)\b", text)) - {"u8", "s8", "u16", "s16",
                                                                       "u32", "s32"})


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


class Expr:
    def __init__(self, text, t, lo, hi, literal_value=None):
        self.text, self.t, self.lo, self.hi = text, t, lo, hi
        self.literal = literal_value
        # Whether the compiler sees more of the value than [lo, hi] tells,
        # and would call a comparison of it with a literal always true or
        # false: a narrower negative value made unsigned, or a bitwise
        # operation with a literal.
        self.opaque_to_literals = False

    def __repr__(self):
        return f"{self.text}: {self.t} [{self.lo}, {self.hi}]"


class Var:
    def __init__(self, name, t, lo, hi):
        self.name, self.t, self.lo, self.hi = name, t, lo, hi


def cast(t, text):
    return f"static_cast<{t.name}>({text})"


class Function:
    """One generated function with its helpers, globals and runner: a unit
    that the test keeps or leaves out whole."""

    def __init__(self, rng, name, kind, t):
        self.rng, self.name, self.kind, self.t = rng, name, kind, t
        self.vars = []
        self.body = []
        self.depth = 1
        self.extras = []
        self.counter = 0

    # Names and lines -----------------------------------------------------
    def fresh(self, prefix="v"):
        self.counter += 1
        return f"{prefix}{self.counter}"

    def emit(self, line):
        self.body.append("  " * self.depth + line)

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return self.rng.choice(items)

    def variables(self, t):
        return [v for v in self.vars if v.t is t]

    def use(self, var):
        return Expr(var.name, var.t, var.lo, var.hi)

    def define(self, t, expr, prefix="v"):
        name = self.fresh(prefix)
        self.emit(f"{t.name} {name} = {expr.text};")
        var = Var(name, t, *within(t, expr.lo, expr.hi))
        self.vars.append(var)
        return var

    # Leaves --------------------------------------------------------------
    def constant(self, t, avoid_bounds=False):
        if t is BOOL:
            v = self.pick([0, 1])
            return Expr(literal(t, v), t, v, v, v)
        choices = [0, 1, 2, 3, 5, 7, 10, 100, t.hi, t.lo, t.hi // 3, t.lo // 3 if t.signed else 0,
                   self.rng.randint(t.lo, t.hi), self.rng.randint(0, min(t.hi, 300))]
        if t.signed:
            choices += [-1, -2, -100]
        if avoid_bounds:
            choices = [c for c in choices if t.lo < c < t.hi] or [1]
        v = self.pick(choices)
        return self.typed_literal(t, v)

    def typed_literal(self, t, v):
        """A literal of t's own type: a small one is a 16-bit int on the
        MSP430, which 32-bit arithmetic of its own would overflow."""
        text = cast(t, literal(t, v)) if t.bits == 32 else literal(t, v)
        return Expr(text, t, v, v, v)

    def leaf(self, t, allow_literal=True):
        own = self.variables(t)
        r = self.rng.random()
        if own and r < 0.7:
            return self.use(self.pick(own))
        others = [v for v in self.vars if v.t is not t and v.t is not BOOL]
        if others and (r < 0.9 or not allow_literal):
            return self.convert(t, self.use(self.pick(others)))
        if own and not allow_literal:
            return self.use(self.pick(own))
        if not allow_literal:
            return self.convert(t, self.use(self.pick(self.vars)))
        return self.constant(t)

    def convert(self, t, e):
        if t is BOOL:
            if e.opaque_to_literals:
                other = self.leaf(e.t, allow_literal=False)
                return Expr(f"({e.text} != {other.text})", t, 0, 1)
            return Expr(f"({e.text} != 0)", t, *within(t, e.lo, e.hi))
        if e.t is BOOL:
            return Expr(cast(t, e.text), t, e.lo, e.hi)
        if e.literal is not None:
            v = e.literal & ((1 << t.bits) - 1)
            if t.signed and v > t.hi:
                v -= 1 << t.bits
            return self.typed_literal(t, v)
        converted = Expr(cast(t, e.text), t, *within(t, e.lo, e.hi))
        converted.opaque_to_literals = e.opaque_to_literals or (e.lo < 0 and not t.signed)
        return converted

    # Expressions ---------------------------------------------------------
    def weights(self):
        base = {"leaf": 3, "add": 3, "sub": 3, "mul": 1, "div": 1, "rem": 1, "and": 2, "or": 2,
                "xor": 2, "not": 1, "neg": 1, "shl": 1, "shr": 1, "shlv": 1, "shrv": 1,
                "cond": 1, "convert": 2, "pass": 1}
        extra = {"arithmetic": {"add": 6, "sub": 6, "neg": 3},
                 "bitwise": {"and": 5, "or": 5, "xor": 5, "not": 3},
                 "shift": {"shl": 4, "shr": 4, "shlv": 4, "shrv": 4},
                 "muldiv": {"mul": 5, "div": 5, "rem": 5},
                 "convert": {"convert": 8, "pass": 2}}.get(self.kind, {})
        base.update(extra)
        return base

    def expr(self, t, depth=2):
        if t is BOOL:
            return self.condition(depth)
        if depth <= 0:
            return self.leaf(t)
        weights = self.weights()
        op = self.rng.choices(list(weights), list(weights.values()))[0]
        if op == "leaf":
            return self.leaf(t)
        if op == "convert":
            source = self.pick([x for x in INTEGERS if x is not t] + [BOOL])
            return self.convert(t, self.expr(source, depth - 1))
        if op == "pass":
            inner = self.expr(t, depth - 1)
            return Expr(f"Pass{t.suffix}({inner.text})", t, inner.lo, inner.hi)
        if op == "cond":
            c = self.condition(depth - 1)
            a, b = self.expr(t, depth - 1), self.expr(t, depth - 1)
            return Expr(f"({c.text} ? {a.text} : {b.text})", t, min(a.lo, b.lo), max(a.hi, b.hi))
        if op in ("not", "neg"):
            return self.unary(op, self.expr(t, depth - 1))
        if op in ("shl", "shr", "shlv", "shrv"):
            return self.shift(op, t, depth)
        if op in ("div", "rem"):
            return self.divide(op, t, depth)
        a = self.expr(t, depth - 1)
        b = self.expr(t, depth - 1)
        if b.text == a.text or (a.literal is not None and b.literal is not None):
            b = self.expr(t, depth - 1)
        if b.text == a.text or (a.literal is not None and b.literal is not None):
            b = self.leaf(t, allow_literal=False)
        if b.text == a.text:
            b = self.constant(t)
        e = self.binary(op, a, b)
        e.opaque_to_literals = op in ("and", "or", "xor") and (
            a.literal is not None or b.literal is not None)
        return e

    def arith(self, t, text, lo, hi, native):
        """The text of an operation on t's values, cast to t where C++
        promoted it, with the range of its result."""
        if t.bits <= 16:
            return Expr(cast(t, text), t, *within(t, lo, hi))
        return Expr(text if native else cast(t, text), t, *within(t, lo, hi))

    def binary(self, op, a, b):
        t = a.t
        symbol = {"add": "+", "sub": "-", "mul": "*", "and": "&", "or": "|", "xor": "^"}[op]
        if op in ("add", "sub", "mul"):
            if op == "add":
                lo, hi = a.lo + b.lo, a.hi + b.hi
            elif op == "sub":
                lo, hi = a.lo - b.hi, a.hi - b.lo
            else:
                corners = [a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi]
                lo, hi = min(corners), max(corners)
            if promoted_ok(t, lo, hi) and not (t is U32 and not fits(lo, hi, (0, t.hi))
                                                and self.chance(0.5)):
                return self.arith(t, f"({a.text} {symbol} {b.text})", lo, hi, True)
            # Wrapping arithmetic, in 32-bit unsigned on both machines.
            text = f"(static_cast<u32>({a.text}) {symbol} static_cast<u32>({b.text}))"
            return self.arith(t, text, lo, hi, t is U32)
        if a.lo >= 0 and b.lo >= 0:
            if op == "and":
                lo, hi = 0, min(a.hi, b.hi)
            else:
                top = (1 << max(a.hi, b.hi).bit_length()) - 1
                lo, hi = (max(a.lo, b.lo) if op == "or" else 0), top
        elif op == "and" and (a.lo >= 0 or b.lo >= 0):
            lo, hi = 0, a.hi if a.lo >= 0 else b.hi
        else:
            k = max(signed_bits(a.lo, a.hi), signed_bits(b.lo, b.hi))
            lo, hi = -(1 << k), (1 << k) - 1
        return self.arith(t, f"({a.text} {symbol} {b.text})", lo, hi, True)

    def unary(self, op, a):
        t = a.t
        if a.literal is not None:
            a = self.leaf(t, allow_literal=False)
        if op == "not":
            if t.signed:
                lo, hi = -a.hi - 1, -a.lo - 1
            else:
                lo, hi = t.hi - a.hi, t.hi - a.lo
            if t.bits == 32:
                # The same operation to the compiler, which would warn of a
                # complement of a widened unsigned value in a comparison.
                ones = self.typed_literal(t, -1 if t.signed else t.hi)
                return self.arith(t, f"({a.text} ^ {ones.text})", lo, hi, True)
            return self.arith(t, f"(~{a.text})", lo, hi, True)
        lo, hi = -a.hi, -a.lo
        if promoted_ok(t, lo, hi):
            return self.arith(t, f"(-{a.text})", lo, hi, True)
        return self.arith(t, f"(0u - static_cast<u32>({a.text}))", lo, hi, t is U32)

    def shift_count(self, t, depth):
        """A count below the width of t's promoted type, with its range."""
        width = 32 if t.bits == 32 else 16
        mask = self.pick([m for m in (1, 3, 7, 15, 31) if m < width])
        source = self.pick(INTEGERS)
        n = self.expr(source, depth - 1)
        hi = min(mask, n.hi) if n.lo >= 0 else mask
        return Expr(f"({n.text} & {mask})", source, 0, hi)

    def shift(self, op, t, depth):
        a = self.expr(t, depth - 1)
        if a.literal is not None:
            a = self.leaf(t, allow_literal=False)
        if op in ("shl", "shr"):
            count = self.rng.randint(0, t.bits - 1) if self.chance(0.9) else self.rng.randint(
                t.bits, 15) if t.bits == 8 else 1
            n = Expr(str(count), S16, count, count)
        else:
            n = self.shift_count(t, depth)
        if op in ("shr", "shrv"):
            lo = a.lo if a.lo < 0 else a.lo >> n.hi
            hi = a.hi >> n.lo if a.hi >= 0 else a.hi >> n.hi
            return self.arith(t, f"({a.text} >> {n.text})", lo, hi, True)
        lo, hi = a.lo << n.lo if a.lo >= 0 else a.lo << n.hi, a.hi << n.hi if a.hi >= 0 else \
            a.hi << n.lo
        if a.lo >= 0 and promoted_ok(t, lo, hi) and not (t is U32 and hi > t.hi):
            return self.arith(t, f"({a.text} << {n.text})", lo, hi, True)
        return self.arith(t, f"(static_cast<u32>({a.text}) << {n.text})", lo, hi, t is U32)

    def divisor(self, t, depth, dividend):
        """A divisor of t that is never zero, nor -1 where the dividend can be
        the most negative value of a type whose quotient would overflow."""
        risky = t in (S16, S32) and dividend.lo == t.lo
        if self.chance(0.4):
            values = [1, 2, 3, 7, 10, 16, 100, t.hi]
            if t.signed:
                values += [-2, -3, -7, t.lo] + ([] if risky else [-1])
            return self.typed_literal(t, self.pick(values))
        b = self.expr(t, depth - 1)
        if b.lo > 0 or (b.hi < 0 and not (risky and b.hi >= -1)):
            return b
        if not t.signed:
            top = (1 << b.hi.bit_length()) - 1
            return Expr(cast(t, f"({b.text} | 1)"), t, 1, max(1, top))
        mask = self.pick([m for m in (3, 7, 63, 1023, 16383, 65535) if m < t.hi])
        if self.chance(0.3 if risky else 0.5):
            return Expr(cast(t, f"(-(({b.text} & {mask}) + 2))"), t, -mask - 2, -2)
        return Expr(cast(t, f"(({b.text} & {mask}) + 1)"), t, 1, mask + 1)

    def divide(self, op, t, depth):
        a = self.expr(t, depth - 1)
        if a.literal is not None:
            a = self.leaf(t, allow_literal=False)
        b = self.divisor(t, depth, a)
        if op == "div":
            corners = [tdiv(x, y) for x in (a.lo, a.hi) for y in (b.lo, b.hi)]
            lo, hi = min(corners), max(corners)
            text = f"({a.text} / {b.text})"
        else:
            top = max(abs(b.lo), abs(b.hi)) - 1
            lo, hi = max(min(a.lo, 0), -top), min(max(a.hi, 0), top)
            text = f"({a.text} % {b.text})"
        return self.arith(t, text, lo, hi, True)

    def condition(self, depth=1):
        r = self.rng.random()
        bools = self.variables(BOOL)
        if bools and r < 0.15:
            return self.use(self.pick(bools))
        if depth > 0 and r < 0.3:
            a, b = self.condition(depth - 1), self.condition(depth - 1)
            # Two tests of one value may overlap, which the compiler warns of.
            if names(a.text) == names(b.text):
                return a
            joiner = self.pick(["&&", "||"])
            return Expr(f"({a.text} {joiner} {b.text})", BOOL, 0, 1)
        if depth > 0 and r < 0.35:
            a = self.condition(depth - 1)
            return Expr(f"!{a.text}", BOOL, 0, 1)
        t = self.pick(INTEGERS)
        a = self.expr(t, max(depth - 1, 0))
        if a.literal is not None:
            a = self.leaf(t, allow_literal=False)
        symbol = self.pick(["==", "!=", "<", "<=", ">", ">="])
        if a.opaque_to_literals:
            b = self.expr(t, max(depth - 1, 0))
            if b.literal is not None or names(b.text) == names(a.text):
                b = self.leaf(t, allow_literal=False)
            return Expr(f"({a.text} {symbol} {b.text})", BOOL, 0, 1)
        # A literal inside the operand's range, never at its ends, or the
        # compiler may find the comparison always true or always false.
        if r < 0.45 and a.lo <= 0 <= a.hi and a.lo < a.hi:
            return Expr(f"({a.text} {self.pick(['==', '!='])} 0)", BOOL, 0, 1)
        if r < 0.5 and a.lo < 0 < a.hi:
            return Expr(f"({a.text} {self.pick(['<', '>='])} 0)", BOOL, 0, 1)
        if r < 0.55 and (a.lo < 0 or a.hi > 1):
            top = t.bits - 1 if a.lo < 0 else a.hi.bit_length() - 1
            mask = 1 << self.rng.randint(0, top)
            return Expr(f"(({a.text} & {literal(t, mask)}) != 0)", BOOL, 0, 1)
        b = self.expr(t, max(depth - 1, 0))
        if names(b.text) == names(a.text) or b.literal is not None or self.chance(0.4):
            if a.hi - a.lo < 2:
                return Expr(f"({a.text} {self.pick(['==', '!='])} {b.text})", BOOL, 0, 1) \
                    if b.text != a.text else self.condition(0)
            v = self.pick([x for x in (0, 1, 2, 3, 5, 100, -1, -2, a.hi // 2, a.lo // 2,
                                       self.rng.randint(a.lo, a.hi)) if a.lo < x < a.hi])
            b = Expr(literal(t, v), t, v, v, v)
        return Expr(f"({a.text} {symbol} {b.text})", BOOL, 0, 1)

    # Statements ----------------------------------------------------------
    def call_between(self):
        """A call that the compiler cannot see into, between definitions
        and their uses."""
        live = [v for v in self.vars if v.t is not BOOL or self.chance(0.3)]
        r = self.rng.random()
        if r < 0.4 or not live:
            self.emit("Churn();")
        elif r < 0.7:
            var = self.pick(live)
            self.emit(f"Sink{var.t.suffix}({self.use(var).text});")
        else:
            var = self.pick(live)
            self.emit(f"{var.name} = Pass{var.t.suffix}({var.name});")

    def let(self, t=None, depth=2):
        t = t or (self.t if self.chance(0.6) else self.pick(TYPES))
        return self.define(t, self.expr(t, depth))

    def assign(self, var, depth=2):
        e = self.expr(var.t, depth)
        while e.text == var.name:
            e = self.expr(var.t, depth)
        self.emit(f"{var.name} = {e.text};")
        return within(var.t, e.lo, e.hi)

    def widen(self, var, lo, hi):
        var.lo, var.hi = min(var.lo, lo), max(var.hi, hi)

    def statement(self):
        """One statement of the kind's own, over the values so far."""
        getattr(self, "step_" + self.kind.replace("arithmetic", "plain").replace(
            "bitwise", "plain").replace("shift", "plain").replace("muldiv", "plain").replace(
            "convert", "plain"))()

    def step_plain(self):
        self.let()

    def step_branch(self):
        var = self.define(self.t, self.expr(self.t, 1))
        before = var.lo, var.hi
        c = self.condition(2)
        self.emit(f"if {c.text if c.text.startswith('(') else '(' + c.text + ')'} {{")
        self.depth += 1
        var.lo, var.hi = self.assign(var)
        if self.chance(0.5):
            self.call_between()
        if self.chance(0.3):
            self.emit(f"return {self.expr(self.t, 1).text};")
        self.depth -= 1
        after = var.lo, var.hi
        var.lo, var.hi = before
        if self.chance(0.6):
            self.emit("} else {")
            self.depth += 1
            var.lo, var.hi = self.assign(var)
            self.emit("Churn();")
            self.depth -= 1
        self.widen(var, *after)
        self.emit("}")

    def step_loop(self):
        t = self.t if self.t is not BOOL else self.pick(INTEGERS)
        acc = self.define(t, self.expr(t, 1), "acc")
        bound = self.rng.randint(1, 9)
        form = self.rng.randint(0, 2)
        index = self.fresh("i")
        if form == 0:
            limit = self.expr(self.pick(INTEGERS), 1)
            self.emit(f"u8 {index}_end = static_cast<u8>({limit.text} & 7);")
            self.emit(f"for (u8 {index} = 0; {index} < {index}_end; ++{index}) {{")
        elif form == 1:
            self.emit(f"u8 {index} = {bound};")
            self.emit(f"while ({index} != 0) {{")
            self.depth += 1
            self.emit(f"--{index};")
            self.depth -= 1
        else:
            self.emit(f"u8 {index} = 0;")
            self.emit("do {")
        self.depth += 1
        self.vars.append(Var(index, U8, 0, 9))
        acc.lo, acc.hi = t.lo, t.hi
        self.assign(acc)
        if self.chance(0.5):
            self.call_between()
        if self.chance(0.4):
            c = self.condition(1)
            self.emit(f"if {c.text if c.text.startswith('(') else '(' + c.text + ')'} break;")
        self.vars.pop()
        if form == 2:
            self.emit(f"++{index};")
            self.depth -= 1
            self.emit(f"}} while ({index} < {bound});")
        else:
            self.depth -= 1
            self.emit("}")
        acc.lo, acc.hi = t.lo, t.hi
        if self.chance(0.5):
            self.step_halving(t)

    def step_halving(self, t):
        """A loop that runs until a value is used up, counting its steps."""
        x = self.define(t, self.expr(t, 1), "x")
        steps = self.fresh("steps")
        self.emit(f"u8 {steps} = 0;")
        update = self.pick([f"{cast(t, f'{x.name} >> 1')}", f"{cast(t, f'{x.name} / 3')}",
                            cast(t, f"{x.name} & (static_cast<u32>({x.name}) - 1u)")])
        self.emit(f"while ({x.name} != 0 && {steps} < 20) {{")
        self.depth += 1
        self.emit(f"{x.name} = {update};")
        self.emit(f"++{steps};")
        self.depth -= 1
        self.emit("}")
        x.lo, x.hi = t.lo, t.hi
        self.vars.append(Var(steps, U8, 0, 20))

    def step_array(self):
        t = self.t if self.t is not BOOL else self.pick(INTEGERS)
        size = self.pick([2, 3, 4, 5, 8])
        buf = self.fresh("buf")
        self.emit(f"{t.name} {buf}[{size}];")
        index = self.fresh("i")
        self.emit(f"for (u8 {index} = 0; {index} < {size}; ++{index}) {{")
        self.depth += 1
        self.vars.append(Var(index, U8, 0, size - 1))
        e = self.expr(t, 2)
        self.emit(f"{buf}[{index}] = {e.text};")
        self.vars.pop()
        self.depth -= 1
        self.emit("}")
        lo, hi = within(t, e.lo, e.hi)
        self.call_between()
        if self.chance(0.6):
            p = self.fresh("p")
            stored = self.expr(t, 1)
            step = self.rng.randint(1, size - 1) if size > 1 else 0
            self.emit(f"{t.name}* {p} = {buf} + {step};")
            self.emit(f"*{p} = {stored.text};")
            lo, hi = min(lo, stored.lo), max(hi, stored.hi)
        source = self.pick(INTEGERS)
        n = self.expr(source, 1)
        where = f"static_cast<u8>(static_cast<u8>({n.text}) % {size})"
        self.define(t, Expr(f"{buf}[{where}]", t, lo, hi))
        self.define(t, Expr(f"{buf}[{size - 1}]", t, lo, hi))

    def step_bytes(self):
        """Byte loads and stores into the words of wider values."""
        t = self.pick([S16, U16, S32, U32])
        word = self.define(t, self.expr(t, 2), "w")
        bytes_ = self.fresh("bytes")
        self.emit(f"u8* {bytes_} = reinterpret_cast<u8*>(&{word.name});")
        self.call_between()
        for _ in range(self.rng.randint(1, 2)):
            k = self.rng.randint(0, t.bits // 8 - 1)
            self.define(U8, Expr(f"{bytes_}[{k}]", U8, 0, 255))
        k = self.rng.randint(0, t.bits // 8 - 1)
        stored = self.expr(U8, 1)
        self.emit(f"{bytes_}[{k}] = {stored.text};")
        word.lo, word.hi = t.lo, t.hi
        if t.bits == 32 and self.chance(0.7):
            half = self.pick([S16, U16])
            halves = self.fresh("halves")
            self.emit(f"{half.name} {halves}[2];")
            self.emit(f"__builtin_memcpy({halves}, &{word.name}, sizeof {halves});")
            self.define(half, Expr(f"{halves}[{self.rng.randint(0, 1)}]", half, half.lo,
                                   half.hi))
        self.call_between()

    def struct_type(self):
        name = f"{self.name}_rec{self.counter}"
        fields = [(f"f{i}", self.pick(TYPES)) for i in range(self.rng.randint(2, 5))]
        lines = [f"struct {name} {{"] + [f"  {t.name} {n};" for n, t in fields]
        if self.chance(0.5):
            fields.append(("tail", U8))
            lines.append(f"  u8 tail[{self.rng.randint(2, 5)}];")
        lines.append("};")
        self.extras.append("\n".join(lines))
        return name, fields

    def step_struct(self):
        name, fields = self.struct_type()
        rec = self.fresh("r")
        values = []
        for field, t in fields:
            e = self.expr(U8 if field == "tail" else t, 1)
            values.append(f"{{{cast(U8, e.text)}}}" if field == "tail" else cast(t, e.text))
        # Each field's own range: a later read of it uses the type's.
        self.emit(f"{name} {rec} = {{{', '.join(values)}}};")
        self.call_between()
        copy = self.fresh("r")
        self.emit(f"{name} {copy} = {rec};")
        field, t = self.pick([f for f in fields if f[0] != "tail"])
        e = self.expr(t, 1)
        self.emit(f"{copy}.{field} = {e.text};")
        if ("tail", U8) in fields:
            self.emit(f"{copy}.tail[1] = static_cast<u8>({rec}.tail[0] + 1u);")
        callee = f"{self.name}_take{self.counter}"
        result = self.t if self.t is not BOOL else U16
        terms = []
        for field, ft in fields:
            if field == "tail":
                terms.append("static_cast<u32>(r.tail[1])")
            else:
                terms.append(f"static_cast<u32>(r.{field})")
        body = " ^ ".join(f"({term} << {i * 3})" for i, term in enumerate(terms))
        self.extras.append(
            f"[[gnu::noinline]] {result.name} {callee}({name} r, u8 k) {{\n"
            f"  return static_cast<{result.name}>(({body}) + k);\n}}")
        maker = f"{self.name}_make{self.counter}"
        first, first_type = fields[0]
        last = fields[-1][0] + ("[0]" if fields[-1][0] == "tail" else "")
        self.extras.append(
            f"[[gnu::noinline]] {name} {maker}(const {name}& from, bool swap) {{\n"
            f"  {name} made = from;\n"
            f"  if (swap) made.{first} = {cast(first_type, 'from.' + last)};\n"
            f"  return made;\n}}")
        made = self.fresh("r")
        c = self.condition(1)
        self.emit(f"{name} {made} = {maker}({copy}, {c.text});")
        self.define(result, Expr(f"{callee}({rec}, 1)", result, result.lo, result.hi))
        self.define(result, Expr(f"{callee}({made}, 2)", result, result.lo, result.hi))
        self.define(result, Expr(f"{callee}({copy}, 3)", result, result.lo, result.hi))
        field, t = self.pick([f for f in fields if f[0] != "tail"])
        self.define(t, Expr(f"{made}.{field}", t, t.lo, t.hi))

    def step_calls(self):
        """A call with many arguments of mixed types, some on the stack, or a
        bounded recursion."""
        if self.chance(0.3):
            return self.recursion()
        types = [self.pick(TYPES) for _ in range(self.rng.randint(4, 8))]
        callee = f"{self.name}_many{self.counter}"
        result = self.t
        params = ", ".join(f"{t.name} p{i}" for i, t in enumerate(types))
        terms = " + ".join(f"(static_cast<u32>(p{i}) << {i})" for i in range(len(types)))
        self.extras.append(
            f"[[gnu::noinline]] {result.name} {callee}({params}) {{\n"
            f"  Churn();\n"
            f"  return static_cast<{result.name}>({terms});\n}}")
        args = [self.expr(t, 1).text for t in types]
        self.define(result, Expr(f"{callee}({', '.join(args)})", result, result.lo, result.hi))
        self.call_between()

    def recursion(self):
        t = self.t if self.t is not BOOL else U8
        callee = f"{self.name}_down{self.counter}"
        step = self.pick(["+", "^", "-"])
        self.extras.append(
            f"[[gnu::noinline]] {t.name} {callee}({t.name} x, u8 n) {{\n"
            f"  if (n == 0) return x;\n"
            f"  {t.name} inner = {callee}(static_cast<{t.name}>(x >> 1), "
            f"static_cast<u8>(n - 1));\n"
            f"  Sink{t.suffix}(inner);\n"
            f"  return static_cast<{t.name}>(static_cast<u32>(x) {step} "
            f"static_cast<u32>(inner));\n}}")
        x = self.expr(t, 1)
        n = self.expr(U8, 1)
        self.define(t, Expr(f"{callee}({x.text}, static_cast<u8>({n.text} & 7))", t, t.lo, t.hi))

    def step_switch(self):
        t = self.t if self.t is not BOOL else self.pick(INTEGERS)
        var = self.define(t, self.expr(t, 1))
        selector = self.expr(self.pick(INTEGERS), 1)
        cases = sorted(self.rng.sample(range(0, 12), self.rng.randint(3, 7)))
        self.emit(f"switch ({selector.text} & 15) {{")
        for case in cases:
            self.emit(f"  case {case}:")
            self.depth += 2
            e = self.expr(t, 1)
            while e.text == var.name:
                e = self.expr(t, 1)
            self.emit(f"{var.name} = {e.text};")
            # A case that falls through gives the next this value.
            self.widen(var, *within(t, e.lo, e.hi))
            if self.chance(0.3):
                self.emit("Churn();")
            self.emit("break;" if self.chance(0.8) else "[[fallthrough]];")
            self.depth -= 2
        self.emit("  default:")
        self.emit("    break;")
        self.emit("}")

    def step_global(self):
        """A global array of the function's own, through pointers, and a
        callee that writes through one."""
        t = self.t if self.t is not BOOL else self.pick(INTEGERS)
        size = self.pick([3, 4, 6])
        table = f"{self.name}_table{self.counter}"
        self.counter += 1
        values = [literal(t, self.rng.randint(t.lo, t.hi)) for _ in range(size)]
        self.extras.append(f"{t.name} {table}[{size}] = {{{', '.join(values)}}};")
        store = f"{self.name}_store{self.counter}"
        self.extras.append(
            f"[[gnu::noinline]] void {store}({t.name}* to, u8 at, {t.name} value) {{\n"
            f"  to[at % {size}] = value;\n"
            f"  Churn();\n}}")
        index = self.expr(U8, 1)
        value = self.expr(t, 1)
        self.emit(f"{store}({table}, {index.text}, {value.text});")
        p = self.fresh("p")
        self.emit(f"const {t.name}* {p} = {table} + {self.rng.randint(0, size - 1)};")
        self.define(t, Expr(f"*{p}", t, t.lo, t.hi))
        self.call_between()
        self.define(t, Expr(f"{table}[{self.rng.randint(0, size - 1)}]", t, t.lo, t.hi))
        # The table starts each case as it started the first.
        self.emit(f"{table}[0] = {values[0]};")
        for k in range(1, size):
            self.emit(f"{table}[{k}] = {values[k]};")

    # The whole unit ------------------------------------------------------
    def build(self):
        count = self.rng.randint(1, 3) if self.kind in ("arithmetic", "bitwise", "shift",
                                                         "muldiv", "convert") else 2
        params = [self.t if self.chance(0.6) else self.pick(TYPES) for _ in range(count)]
        if all(p is BOOL for p in params):
            params.append(self.pick(INTEGERS))
        names = "abcd"
        for name, t in zip(names, params):
            self.vars.append(Var(name, t, t.lo, t.hi))
        self.params = list(zip(names, params))
        steps = self.rng.randint(1, 3) if self.kind in ("struct", "global", "calls") else \
            self.rng.randint(2, 4)
        for i in range(steps):
            self.statement()
            if i == 0 or self.chance(0.5):
                self.call_between()
        # Everything defined is read: for the warnings, and to be checked.
        text = "\n".join(self.body)
        for var in self.vars:
            reads = len(re.findall(rf"\b{var.name}\b", text)) - len(
                re.findall(rf"^\s*(?:\w+ )?{var.name} = ", text, re.M))
            if reads <= 0:
                self.emit(f"Sink{var.t.suffix}({var.name});")
        result = self.expr(self.t, 2)
        self.emit(f"return {result.text};")

    def cases(self):
        """A few argument lists: each type's edge values, then others."""
        rows = []
        for i in range(7):
            row = []
            for j, (_, t) in enumerate(self.params):
                edges = [0, 1, -1, t.lo, t.hi] if t.signed else [0, 1, t.hi, t.hi // 2 + 1]
                if t is BOOL:
                    edges = [0, 1]
                if i < 5:
                    v = edges[(i + 2 * j) % len(edges)]
                else:
                    v = self.rng.randint(t.lo, t.hi) if self.chance(0.5) else \
                        self.rng.randint(max(t.lo, -40), min(t.hi, 40))
                row.append(v)
            rows.append(row)
        return rows

    def source(self):
        params = ", ".join(f"{t.name} {n}" for n, t in self.params)
        lines = list(self.extras)
        lines.append(f"[[gnu::noinline]] {self.t.name} {self.name}({params}) {{\n" +
                     "\n".join(self.body) + "\n}")
        fields = " ".join(f"{t.name} {n};" for n, t in self.params)
        rows = ", ".join("{" + ", ".join(literal(t, v) for (_, t), v in zip(self.params, row))
                         + "}" for row in self.cases())
        lines.append(f"struct {self.name}_case {{ {fields} }};")
        lines.append(f"{self.name}_case {self.name}_cases[] = {{{rows}}};")
        args = "\n".join(f"    Arg{t.suffix}(c.{n});" for n, t in self.params)
        call = ", ".join(f"c.{n}" for n, _ in self.params)
        lines.append(
            f"[[gnu::noinline]] void {self.name}_run() {{\n"
            f"  for (const {self.name}_case& c : {self.name}_cases) {{\n"
            f"    Begin(\"{self.name}\");\n{args}\n"
            f"    End{self.t.suffix}({self.name}({call}));\n"
            f"  }}\n}}")
        return "\n\n".join(lines)


def generate(seed, count):
    rng = random.Random(seed)
    units = []
    for i in range(count):
        kind = KINDS[i % len(KINDS)]
        t = TYPES[(i // len(KINDS) + i) % len(TYPES)]
        name = f"f{i}"
        function = Function(random.Random(rng.getrandbits(64)), name, kind, t)
        function.build()
        units.append({"name": name, "kind": kind, "type": t.name, "source": function.source()})
    return units


HEADER = """// Generated by tests/translator/differential/generate.py --seed {seed} --count {count}.
#include "tests/translator/differential/support.h"

extern "C" {{
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=400)
    parser.add_argument("--output", required=True, help="the folder to write into")
    args = parser.parse_args()
    units = generate(args.seed, args.count)
    os.makedirs(args.output, exist_ok=True)
    header = HEADER.format(seed=args.seed, count=args.count)
    with open(os.path.join(args.output, "functions.cpp"), "w") as f:
        f.write(header + "\n" + "\n\n".join(unit["source"] for unit in units) + "\n}\n")
    with open(os.path.join(args.output, "all.cpp"), "w") as f:
        f.write(header)
        f.write("".join(f"void {unit['name']}_run();\n" for unit in units))
        f.write("void TableMain() {\n")
        f.write("".join(f"  {unit['name']}_run();\n" for unit in units))
        f.write("  Finish();\n}\n}\n")
    with open(os.path.join(args.output, "functions.json"), "w") as f:
        json.dump({"seed": args.seed, "count": args.count, "functions": units}, f, indent=1)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
