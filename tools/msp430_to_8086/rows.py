"""The assembly file as rows, and where the flags it sets are read: across
its labels too, as the jumps and the rows falling through carry them."""

import re

from instructions import (ALIASES, CLOBBERS, FLAGS, JUMPS, KEEPS, OPERATIONS, STATUS_REGISTER,
                          UNCONDITIONAL)
from operands import Unknown, split_operands


def strip_comment(line):
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif ch == ";" and not quoted:
            return line[:i]
    return line


def parse(lines):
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


def expand(mnemonic, operands):
    """The operation, its width and its operands, aliases replaced."""
    byte = mnemonic.endswith(".b")
    name = mnemonic[:-2] if mnemonic.endswith((".b", ".w")) else mnemonic
    if name in ALIASES:
        if len(operands) != 1:
            raise Unknown(f"{name} takes one operand")
        real, _, rest = ALIASES[name].partition(" ")
        return real, byte, split_operands(rest.format(operands[0]))
    return name, byte, operands


def reads_and_sets(mnemonic, operands):
    """The flags an instruction reads and those it sets (or ends: a call, a
    jump, a return), from the table."""
    if mnemonic in JUMPS:
        return set(JUMPS[mnemonic][0]), set()
    if mnemonic == UNCONDITIONAL:
        return set(), set(FLAGS)
    name, _, ops = expand(mnemonic, operands)
    op = OPERATIONS.get(name)
    if op is None:
        return set(), set()
    reads = {"C"} if op.carry_in else set()
    # The status register read as data: the first operand is the source.
    if ops[:1] == [f"r{STATUS_REGISTER}"]:
        reads |= set(FLAGS)
    sets = {flag for flag, how in op.flags.items() if how not in (KEEPS, CLOBBERS)}
    return reads, sets


class Flow:
    """Where the file's flags are read, across its labels too: for each
    label, the flags read after it before they are set again, through
    jumps and fallthrough (a fixed point, as loops carry them round). No
    flag state is carried into a label that a jump from further down
    reaches, nor into one whose address is taken (a jump table's, say)."""

    def __init__(self, rows):
        self.rows = rows
        self.labels = {text: i for i, (_, kind, text, _, _) in enumerate(rows) if kind == "label"}
        jumps = {i: self.target(row) for i, row in enumerate(rows) if self.target(row)}
        self.back_targets = {label for i, label in jumps.items() if self.labels[label] < i}
        named = set()
        for i, (_, kind, text, _, _) in enumerate(rows):
            if kind != "label" and i not in jumps:
                named |= set(re.findall(r"[A-Za-z_.$][\w.$]*", text))
        self.escaped = named & set(self.labels)
        self.live_in = dict.fromkeys(self.labels, frozenset())
        changed = True
        while changed:
            changed = False
            for label, index in self.labels.items():
                needed = self.live_after(index)
                if needed != self.live_in[label]:
                    self.live_in[label], changed = needed, True

    def target(self, row):
        """The label of this file a direct jump goes to, or None."""
        _, kind, _, mnemonic, operands = row
        if kind != "op" or not operands:
            return None
        label = operands[0][1:] if mnemonic == "br" and operands[0][:1] == "#" else operands[0]
        if (mnemonic in JUMPS or mnemonic in (UNCONDITIONAL, "br")) and label in self.labels:
            return label
        return None

    def live_after(self, index):
        """The flags read after rows[index] before they are set again. A
        read where none set them stops the translation there."""
        needed, settled = set(), set()
        for row in self.rows[index + 1:]:
            _, kind, text, mnemonic, operands = row
            if kind == "label":
                needed |= self.live_in.get(text, frozenset()) - settled
                break
            if kind != "op":
                continue
            try:
                reads, sets = reads_and_sets(mnemonic, operands)
            except Unknown:
                break
            needed |= reads - settled
            if target := self.target(row):
                needed |= self.live_in[target] - settled
            settled |= sets
            if settled >= set(FLAGS):
                break
        return frozenset(needed)


def no_return_entries(rows):
    """The first rows of the functions that never return: no ret, no
    branch, no pop between their label and their .size."""
    functions = {text.split(None, 1)[1].split(",")[0].strip() for _, kind, text, _, _ in rows
                 if kind == "directive" and text.startswith(".type") and "@function" in text}
    entries, current = set(), None
    for index, (_, kind, text, mnemonic, _) in enumerate(rows):
        if kind == "label" and text in functions:
            current = index + 1
            if current < len(rows) and rows[current][1] == "op":
                entries.add(current)
        elif kind == "op" and mnemonic in ("ret", "reti", "br", "pop"):
            entries.discard(current)
    return entries
