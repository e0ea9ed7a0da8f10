"""The semantics program: each row of semantics_rows.txt as MSP430 blocks,
each block loading the row's inputs, running its instruction and recording
what came of it; and what the reference model says each record must be.

A row's blocks, by their place in the row (a block's number is the row's
index times 8 plus the place):
  0  the instruction's own record: the state after it (S); whether it
     jumped (J); or, for a call, SP in the routine called (C) and then the
     state after the return (S);
  1  jeq after it, 2 jhs after it, 3 jl after it: whether each jumped (J),
     for an instruction that sets the flags or a row whose flags come from
     an instruction before it;
  4  the state after it and "mov r2, r12" (S): SR as data, where the row
     says so.
Each block runs on its own from the row's inputs, so that what one block
reads after the instruction is all that is read after it there."""

import os
import re

import msp430_reference as msp430

ROWS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "semantics_rows.txt")
REGISTERS = tuple(range(4, 16))
BUF_WORDS = 8
FRAME_WORDS = 4
# The state record's stack words: from one word below the frame up.
WINDOW = tuple(range(-2, 2 * FRAME_WORDS, 2))
READERS = {1: "jeq", 2: "jhs", 3: "jl"}
SR_PLACE = 4
STATE_NAMES = ([f"r{n}" for n in REGISTERS] + ["SP"] +
               [f"buf+{2 * i}" for i in range(BUF_WORDS)] +
               [f"{offset}(frame)" for offset in WINDOW])


def background(kind, index):
    """The value of a word the row does not give: each one its own, so that
    an instruction that writes the wrong word shows."""
    return {"r": 0xA000, "buf": 0xB000, "frame": 0xC000}[kind] + index * 0x0101


class Row:
    def __init__(self, index, line_number, line):
        self.index = index
        self.line = line.strip()
        self.where = f"{ROWS_FILE}:{line_number}"
        fields = [field.strip() for field in self.line.split("|")]
        self.text = fields[0]
        # A few instructions that the translator takes as one run (a run of
        # shifts, the sign fill) stand in one row, parted by " ; ".
        self.steps = [step.strip() for step in self.text.split(" ; ")]
        self.inputs = dict(item.split("=") for item in " ".join(fields[1:2]).split())
        self.setup = None
        self.reads_sr = False
        for field in fields[2:]:
            if field.startswith("flags from "):
                self.setup = field[len("flags from "):]
            elif field == "sr":
                self.reads_sr = True
            else:
                raise ValueError(f"{self.where}: unknown field {field!r}")
        mnemonic, operands = msp430.split(msp430.core_form(self.steps[-1]))
        name = mnemonic.split(".")[0]
        if name in msp430.CONDITIONS or name == "jmp" or operands[-1:] == ["r0"]:
            self.kind = "jump"
        elif name == "call":
            self.kind = "call"
        else:
            self.kind = "state"

    def places(self):
        places = [0]
        if self.kind == "state" and (msp430.sets_flags(self.steps[-1]) or self.setup):
            places += list(READERS)
        if self.reads_sr:
            places.append(SR_PLACE)
        return places

    def block(self, place):
        return self.index * 8 + place

    def bind(self, text, place):
        """The text with "there" the block's own label."""
        return re.sub(r"\bthere\b", f"sem_there_{self.block(place)}", text)

    # The inputs ----------------------------------------------------------
    def input_words(self):
        """r4 to r15, buf's words and the frame's words, as expressions."""
        given = dict(self.inputs)
        words = [given.pop(f"r{n}", hex(background("r", n))) for n in REGISTERS]
        words += [given.pop("buf" if i == 0 else f"buf+{2 * i}", hex(background("buf", i)))
                  for i in range(BUF_WORDS)]
        words += [given.pop(f"{2 * i}(r1)", hex(background("frame", i)))
                  for i in range(FRAME_WORDS)]
        if given:
            raise ValueError(f"{self.where}: inputs with no place: {given}")
        return [self.bind(word, 0) for word in words]

    def after(self, place, symbols):
        """The model from the row's inputs through its flags' instruction and
        its own; and where the instruction went (None: on)."""
        values = [msp430.constant(word, symbols) & 0xFFFF for word in self.input_words()]
        registers = dict(zip(REGISTERS, values))
        registers[msp430.SP] = symbols["frame"]
        m = msp430.Machine(registers, {}, symbols)
        given = len(REGISTERS)
        for base, words in ((symbols["buf"], values[given:given + BUF_WORDS]),
                            (symbols["frame"], values[given + BUF_WORDS:])):
            for i, value in enumerate(words):
                m.store(base + 2 * i, value, msp430.WORD)
        if self.setup and m.execute(self.setup) is not None:
            raise ValueError(f"{self.where}: the flags' instruction jumps")
        b = self.block(place)
        for step in self.steps[:-1]:
            if m.execute(self.bind(step, place)) is not None:
                raise ValueError(f"{self.where}: only a row's last instruction may jump")
        return m, m.execute(self.bind(self.steps[-1], place), symbols.get(f"sem_back_{b}"))

    # The code ------------------------------------------------------------
    def code(self, places):
        """The MSP430 lines of the blocks at places, each with its place and
        its part: scaffold, setup, instruction or reader."""
        lines = []
        for place in places:
            b = self.block(place)

            def add(text, part="scaffold"):
                lines.append((text, place, part))
            add(f"\tmov\t#{b}, r12")
            add("\tcall\t#sem_load")
            if self.setup:
                add("\t" + self.setup, "setup")
            for step in self.steps:
                add("\t" + self.bind(step, place), "instruction")
            if place == 0 and self.kind == "call":
                add(f"sem_back_{b}:")
                add("\tcall\t#sem_save")
            elif place == SR_PLACE:
                add("\tmov\tr2, r12", "reader")
                add("\tcall\t#sem_save")
            elif place == 0 and self.kind == "state":
                add("\tcall\t#sem_save")
            else:
                if place in READERS:
                    add(f"\t{READERS[place]}\tsem_there_{b}", "reader")
                add("\tcall\t#sem_fell")
                add(f"\tjmp\tsem_done_{b}")
                add(f"sem_there_{b}:")
                add("\tcall\t#sem_taken")
                add(f"sem_done_{b}:")
        return lines

    # What the MSP430 gives -----------------------------------------------
    def expected(self, place, symbols):
        """The records of a block as the reference model gives them: a list
        of (letter, words), a word None where it is not to be compared."""
        m, target = self.after(place, symbols)
        there = symbols.get(f"sem_there_{self.block(place)}")
        if place == 0 and self.kind == "jump":
            if target not in (None, there):
                raise ValueError(f"{self.where}: a jump to {target:#x}")
            return [("J", [int(target == there)])]
        records = []
        if self.kind == "call":
            if target != symbols["probe"]:
                raise ValueError(f"{self.where}: a call to {target:#x}")
            # The word pushed is where the 8086 code goes on, which need not
            # be the next MSP430 instruction's label: the return shows it.
            records.append(("C", [(m.r[msp430.SP] - symbols["frame"]) & 0xFFFF, None]))
            m.execute("ret")
        if place in READERS:
            return records + [("J", [int(m.execute(f"{READERS[place]} {there}") == there)])]
        if place == SR_PLACE:
            m.execute("mov r2, r12")
        return records + [("S", state(m, symbols))]

    def flags_after(self, symbols):
        """C, Z, N and V after the instruction, as a note: "-" for a flag
        that nothing set."""
        m, _ = self.after(0, symbols)
        return " ".join(f"{flag} {'-' if m.flags[flag] is None else int(m.flags[flag])}"
                        for flag in "CZNV")


def state(m, symbols):
    """The state record's words: r4 to r15, SP less the frame, buf's words,
    the stack words; None for a stack word that the save's own call covers
    or that the row never gave."""
    frame, sp = symbols["frame"], m.r[msp430.SP]
    words = [m.r[n] for n in REGISTERS] + [(sp - frame) & 0xFFFF]
    words += [m.load(symbols["buf"] + 2 * i, msp430.WORD) for i in range(BUF_WORDS)]
    for address in (frame + offset for offset in WINDOW):
        known = address in m.memory and address + 1 in m.memory
        words.append(m.load(address, msp430.WORD) if known and address >= sp else None)
    return words


def read_rows(path=ROWS_FILE):
    rows = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if line.strip() and not line.lstrip().startswith("#"):
                rows.append(Row(len(rows), number, line))
    return rows


def input_data(rows):
    """The rows' inputs as 8086 data: row_inputs, the address of each row's
    words (0 for a row left out, None in rows), then the words."""
    lines = ["\t.section .rodata", "\t.p2align 1", "\t.globl row_inputs", "row_inputs:"]
    lines += [f"\t.short {'0' if row is None else f'in_{row.index}'}" for row in rows]
    lines += [f"in_{row.index}:\t.short {', '.join(row.input_words())}"
              for row in rows if row is not None]
    return "\n".join(lines) + "\n"


def parse_records(text):
    """The program's output: each block's records (letter, words), and
    whether the end line came."""
    records, ended = {}, False
    for line in text.replace("\r", "").splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] == "E":
            ended = True
        elif len(parts) >= 2:
            records.setdefault(int(parts[0], 16), []).append(
                (parts[1], [int(word, 16) for word in parts[2:]]))
    return records, ended


def differences(expected, got):
    """What differs between a block's expected records and the ones it
    wrote, in words; empty when they agree."""
    if len(got) < len(expected):
        return [f"{len(got)} records, the MSP430's {len(expected)}: the block did not end"]
    found = []
    for (letter, want), (got_letter, have) in zip(expected, got):
        if letter != got_letter or len(want) != len(have):
            found.append(f"a record {got_letter} {have}, the MSP430's {letter}")
        elif letter == "J" and want != have:
            found.append("jumped, the MSP430 does not" if have[0] else
                         "went on, the MSP430 jumps")
        elif letter == "C" and want[0] != have[0]:
            found.append(f"SP in the routine called frame{signed(have[0]):+d}, "
                         f"the MSP430's frame{signed(want[0]):+d}")
        elif letter == "S":
            found += [f"{name} {h:#06x}, the MSP430's {w:#06x}"
                      for name, w, h in zip(STATE_NAMES, want, have) if w is not None and w != h]
    if len(got) > len(expected):
        found.append(f"{len(got)} records, the MSP430's {len(expected)}")
    return found


def signed(word):
    return word - 0x10000 if word & 0x8000 else word
