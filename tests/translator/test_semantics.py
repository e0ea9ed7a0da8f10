"""The translator at the instruction: every row of semantics_rows.txt, one
MSP430 instruction with its inputs, goes through the translator's command
line into one 8086 program, which runs under DOSBox and records each row's
state and flags; each record is held to what the MSP430's documented
meaning gives (msp430_reference.py). A row whose instruction the
translator refuses is reported as refused, never as a pass, and fails, as
a row that differs does; a flag read after it that the translator refuses
makes the row partial."""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import unittest

import msp430_reference as msp430
import semantics_program as program
from dos_steps import DosSteps
from machines.dosbox import DosMachine

BUILD = os.path.join(os.environ["TRANSLATOR_BUILD"], "semantics")
STEPS = DosSteps(os.environ["TAVRIN_DOS_STEPS"])
# The program's start-up, the test helpers', and its own 8086 side.
START_UP = os.environ["TRANSLATOR_START_UP"]
HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "semantics_harness.S")
# The rows go to the translator in shares, dealt out in turn, four runs at
# once: a refused block costs a run of its share again without it, and the
# refused rows come in groups, which the dealing spreads.
SHARES, TRANSLATORS = 12, 4
PLACE_NAMES = {0: "", program.SR_PLACE: "SR as data",
               **{place: f"after {jump}" for place, jump in program.READERS.items()}}


def translate(rows, number):
    """The rows' blocks in 8086 assembly, translated together, leaving out
    each block the translator refuses, and all of a row whose own record
    it refuses: (the text, each row's places to the refusals)."""
    places = {row.index: row.places() for row in rows}
    refused = {row.index: {} for row in rows}
    source = os.path.join(BUILD, f"rows{number}.s")
    output = os.path.join(BUILD, f"rows{number}.8086.s")
    while True:
        lines = [("\t.text", None, None, "scaffold")]
        for row in rows:
            lines += [(text, row, place, part) for text, place, part in row.code(places[row.index])]
        with open(source, "w") as f:
            f.write("".join(line[0] + "\n" for line in lines))
        result = STEPS.translate(source, output, check=False)
        if result.returncode == 0:
            with open(output) as f:
                return f.read(), refused
        m = re.search(rf"{re.escape(source)}:(\d+): (.*)", result.stderr)
        if result.returncode != 1 or not m:
            raise AssertionError(f"the translator failed on {source}: {result.stderr}")
        _, row, place, part = lines[int(m[1]) - 1]
        if part == "scaffold":
            raise AssertionError(f"the translator refuses the test's own line: {result.stderr}")
        refused[row.index][place] = " ".join(m[2].split())
        places[row.index] = [] if place == 0 else [p for p in places[row.index] if p != place]


def symbols(elf):
    """The program's names, the labels of the rows' code too, to their
    addresses."""
    table = {}
    listing = subprocess.run([os.environ["TRANSLATOR_NM"], elf], check=True,
                             capture_output=True, text=True).stdout
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 3:
            table[parts[2]] = int(parts[0], 16)
    return table


def build(rows):
    """SEM.EXE of every row the translator takes; gives each row's
    refusals, the program's symbols and SEM.EXE's path."""
    shutil.rmtree(BUILD, ignore_errors=True)
    os.makedirs(BUILD)
    shares = [rows[i::SHARES] for i in range(SHARES)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=TRANSLATORS) as pool:
        translated = list(pool.map(translate, shares, range(SHARES)))
    refusals = {}
    for _, refused in translated:
        refusals.update(refused)
    kept = [row if 0 not in refusals[row.index] else None for row in rows]
    text = ["\t.code16", "\t.arch i8086", "\t.text", "\t.globl rows", "rows:"]
    text += [chunk for chunk, _ in translated] + ["\tjmp\tsem_end", program.input_data(kept)]
    rows_source = os.path.join(BUILD, "rows.s")
    with open(rows_source, "w") as f:
        f.write("\n".join(text))
    start_up, harness, runtime = (STEPS.assemble_source(source, BUILD)
                                  for source in (START_UP, HARNESS, STEPS.runtime))
    rows_object = os.path.join(BUILD, "rows.o")
    STEPS.assemble(rows_source, rows_object)
    exe = os.path.join(BUILD, "SEM.EXE")
    elf = STEPS.link([start_up, harness, rows_object, runtime], exe)
    return [refusals[row.index] for row in rows], symbols(elf), exe


def verdicts(rows, refusals, records, table):
    """Each row's line, with what differed or what the translator said:
    pass; FAIL; refused, the instruction itself; partial, a read of the
    flags after it, which the translator refuses where it leaves a flag
    unknown (a refusal, never a wrong answer), the rest as the MSP430's."""
    lines = []
    for row, refused in zip(rows, refusals):
        if 0 in refused:
            lines.append(("refused", row, [refused[0]]))
            continue
        found = []
        for place in row.places():
            if place in refused:
                continue
            expected = row.expected(place, table)
            got = records.get(row.block(place), [])
            label = PLACE_NAMES[place]
            found += [f"{label}: {text}" if label else text
                      for text in program.differences(expected, got)]
        notes = [f"{PLACE_NAMES[place]} refused: {why}" for place, why in sorted(refused.items())]
        if found:
            lines.append(("FAIL", row, found + [f"(the MSP430's {row.flags_after(table)})"] +
                          notes))
        else:
            lines.append(("partial" if notes else "pass", row, notes))
    return lines


class Semantics(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = program.read_rows()
        refusals, table, exe = build(cls.rows)
        cls.size = os.path.getsize(exe)
        machine = DosMachine(None, tavrin_at=None)
        try:
            machine.put(exe, "SEM.EXE")
            machine.run(["SEM > OUT.TXT"])
            records, cls.ended = program.parse_records(machine.read("OUT.TXT").decode())
        finally:
            machine.remove()
        cls.lines = verdicts(cls.rows, refusals, records, table)
        counts = {verdict: sum(line[0] == verdict for line in cls.lines)
                  for verdict in ("pass", "FAIL", "refused", "partial")}
        report = [f"{verdict:<7} {row.line}" + (": " + "; ".join(notes) if notes else "")
                  for verdict, row, notes in cls.lines]
        report.append(f"{len(cls.rows)} rows: {counts['pass']} pass, {counts['FAIL']} fail, "
                      f"{counts['refused']} refused, {counts['partial']} partial (flags "
                      f"refused); SEM.EXE {cls.size} bytes")
        print("\n".join(report), file=sys.stderr)

    def lines_of(self, verdict):
        return [f"{row.line}: " + "; ".join(notes)
                for v, row, notes in self.lines if v == verdict]

    def test_the_program_runs_to_its_end(self):
        self.assertTrue(self.ended, "SEM.EXE did not write its end line")

    def test_every_row_comes_to_what_the_msp430_gives(self):
        failing = self.lines_of("FAIL")
        if failing:
            self.fail(f"{len(failing)} rows differ from the MSP430:\n" + "\n".join(failing))

    def test_the_translator_takes_every_rows_instruction(self):
        refused = self.lines_of("refused")
        if refused:
            self.fail(f"{len(refused)} rows refused:\n" + "\n".join(refused))


# What the family user's guide says of some instructions, stated here by
# hand: instruction, inputs, the register it writes and its value, then
# C, Z, N and V.
MANUAL = [
    ("add r13, r12", {12: 0x7FFF, 13: 0x0001}, 12, 0x8000, (0, 0, 1, 1)),
    ("add r13, r12", {12: 0xFFFF, 13: 0x0001}, 12, 0x0000, (1, 1, 0, 0)),
    ("add #2, r12", {12: 0x7FFF}, 12, 0x8001, (0, 0, 1, 1)),
    ("incd r12", {12: 0x7FFF}, 12, 0x8001, (0, 0, 1, 1)),
    ("add.b r13, r12", {12: 0x1280, 13: 0x3480}, 12, 0x0000, (1, 1, 0, 1)),
    ("sub r13, r12", {12: 0x0000, 13: 0x0001}, 12, 0xFFFF, (0, 0, 1, 0)),
    ("sub r13, r12", {12: 0x0001, 13: 0x0001}, 12, 0x0000, (1, 1, 0, 0)),
    ("sub r13, r12", {12: 0x8000, 13: 0x0001}, 12, 0x7FFF, (1, 0, 0, 1)),
    ("cmp r13, r12", {12: 0x7FFF, 13: 0xFFFF}, 12, 0x7FFF, (0, 0, 1, 1)),
    ("tst r12", {12: 0x8000}, 12, 0x8000, (1, 0, 1, 0)),
    ("tst.b r12", {12: 0x1200}, 12, 0x1200, (1, 1, 0, 0)),
    ("and r13, r12", {12: 0x8000, 13: 0xFFFF}, 12, 0x8000, (1, 0, 1, 0)),
    ("bit #1, r12", {12: 0xFFFE}, 12, 0xFFFE, (0, 1, 0, 0)),
    ("xor r13, r12", {12: 0x8000, 13: 0xFFFF}, 12, 0x7FFF, (1, 0, 0, 1)),
    ("inv r12", {12: 0x8000}, 12, 0x7FFF, (1, 0, 0, 1)),
    ("inv.b r12", {12: 0x12FF}, 12, 0x0000, (0, 1, 0, 1)),
    ("rra r12", {12: 0x8001}, 12, 0xC000, (1, 0, 1, 0)),
    ("rra.b r12", {12: 0x1281}, 12, 0x00C0, (1, 0, 1, 0)),
    ("sxt r12", {12: 0x0080}, 12, 0xFF80, (1, 0, 1, 0)),
    ("sxt r12", {12: 0x1200}, 12, 0x0000, (0, 1, 0, 0)),
    ("rla r12", {12: 0x4000}, 12, 0x8000, (0, 0, 1, 1)),
    ("dec r12", {12: 0x8000}, 12, 0x7FFF, (1, 0, 0, 1)),
    ("decd r12", {12: 0x8000}, 12, 0x7FFE, (1, 0, 0, 1)),
]


class Reference(unittest.TestCase):
    """The model against what the user's guide says, so that the semantics
    test's expected values are the MSP430's."""

    def test_instructions_as_the_manual_describes_them(self):
        for text, registers, written, value, flags in MANUAL:
            with self.subTest(text, inputs=registers):
                m = msp430.Machine(registers, {}, {})
                self.assertIsNone(m.execute(text))
                self.assertEqual(m.r[written], value)
                self.assertEqual(tuple(int(m.flags[f]) for f in "CZNV"), flags)

    def test_a_byte_into_a_register_clears_its_high_byte_and_into_memory_not(self):
        m = msp430.Machine({12: 0xABCD, 13: 0x0100}, {0x100: 0x11, 0x101: 0x22}, {})
        m.execute("mov.b #0x7f, r12")
        m.execute("mov.b #0x80, 0(r13)")
        self.assertEqual((m.r[12], m.memory[0x100], m.memory[0x101]), (0x007F, 0x80, 0x22))

    def test_the_carry_is_read_by_addc_subc_and_rrc(self):
        for setup, text, value, carry in [
                ("cmp r13, r14", "addc #0, r12", 0x0001, 0),  # cmp 2-1: no borrow, C set
                ("clrc", "subc #0, r12", 0xFFFF, 0),           # 0 - 0 - 1
                ("cmp r13, r14", "rrc r12", 0x8000, 0)]:       # C into the MSB
            with self.subTest(text):
                m = msp430.Machine({12: 0x0000, 13: 0x0001, 14: 0x0002}, {}, {})
                m.execute(setup)
                m.execute(text)
                self.assertEqual((m.r[12], int(m.flags["C"])), (value, carry))

    def test_an_autoincrement_steps_its_register_by_the_operand_size(self):
        m = msp430.Machine({8: 0x100, 9: 0x1201, 10: 0x100}, {0x100: 0xFF, 0x101: 0x34}, {})
        m.execute("add.b @r8+, r9")                 # 0x01 + 0xff: 0x00 and a carry
        self.assertEqual((m.r[8], m.r[9], m.flags["C"], m.flags["Z"]), (0x101, 0, True, True))
        m.execute("mov @r10+, r11")
        self.assertEqual((m.r[10], m.r[11]), (0x102, 0x34FF))

    def test_sr_as_data_and_as_the_destination_of_clrc(self):
        m = msp430.Machine({12: 0xFFFF, 13: 0x0001, 14: 0x8000}, {}, {})
        m.execute("cmp r13, r14")                   # 0x7fff: C and V
        m.execute("mov r2, r15")
        self.assertEqual(m.r[15], 0x0101)
        m.execute("clrc")
        m.execute("bic r2, r12")                    # takes V's bit, leaves the flags
        self.assertEqual((m.r[12], m.flags["C"], m.flags["V"]), (0xFEFF, False, True))

    def test_jumps_take_their_documented_conditions(self):
        # (C, Z, N, V) and the jumps taken on them.
        for flags, taken in [((1, 1, 0, 0), {"jeq", "jz", "jc", "jhs", "jge"}),
                             ((0, 0, 1, 0), {"jne", "jnz", "jnc", "jlo", "jn", "jl"}),
                             ((1, 0, 0, 1), {"jne", "jnz", "jc", "jhs", "jl"}),
                             ((0, 0, 1, 1), {"jne", "jnz", "jnc", "jlo", "jn", "jge"})]:
            for jump in msp430.CONDITIONS:
                m = msp430.Machine({}, {}, {"there": 0x1234})
                m.flags = dict(zip("CZNV", map(bool, flags)))
                with self.subTest(jump, flags=flags):
                    self.assertEqual(m.execute(f"{jump} there") == 0x1234, jump in taken)

    def test_push_pop_call_and_ret_move_the_stack_pointer_by_a_word(self):
        m = msp430.Machine({1: 0x200, 12: 0x8000}, {}, {"probe": 0x300})
        m.execute("push r12")
        self.assertEqual((m.r[1], m.load(0x1FE, msp430.WORD)), (0x1FE, 0x8000))
        m.execute("pop r13")
        self.assertEqual((m.r[1], m.r[13]), (0x200, 0x8000))
        self.assertEqual(m.execute("call #probe", next_address=0x120), 0x300)
        self.assertEqual((m.r[1], m.load(0x1FE, msp430.WORD)), (0x1FE, 0x120))
        self.assertEqual(m.execute("ret"), 0x120)
        self.assertEqual(m.r[1], 0x200)


if __name__ == "__main__":
    unittest.main()
