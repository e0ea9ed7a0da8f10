"""The reference model of the MSP430's instructions held to what the
family user's guide says of them, so that the expected values taken from it
are the MSP430's."""

import unittest

import msp430_reference as msp430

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
