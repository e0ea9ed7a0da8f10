"""The interpreter of whole MSP430 programs (msp430_program.py) that the
differential test runs clang's code with, held to what the assembler, the
MSP430 and its EABI say of small programs written here by hand."""

import unittest

from msp430_program import Fault, Program, Unmodelled


def program(text, scope="test"):
    """A program of one piece, text's lines indented as an assembler takes
    them."""
    loaded = Program()
    loaded.load([line.strip() + "\n" for line in text.strip().splitlines()], scope, "test.s")
    return loaded


def helper_result(name, words=1, **registers):
    """What the run-time helper name leaves in r12 (and r13 for a 32-bit
    result), called with the registers given (r12=..., r13=...)."""
    setup = "\n".join(f"mov #{value}, r{number[1:]}" for number, value in registers.items())
    run = program(f"""
        .text
        .globl entry
        entry:
        {setup}
        call #{name}
        ret""")
    run.run("entry")
    low, high = run.r[12], run.r[13]
    return low if words == 1 else high << 16 | low


def signed(value, bits):
    return value - (1 << bits) if value >> (bits - 1) else value


class Interpreter(unittest.TestCase):
    def test_the_eabi_helpers_divide_as_c_does(self):
        # C truncates a quotient toward zero, and a remainder takes the
        # dividend's sign: -7 / 2 is -3 and -7 % 2 is -1. A 16-bit helper
        # takes its operands in r12 and r13; a 32-bit one in r12 and r13,
        # then r14 and r15, the low word first; each gives its result in
        # r12 (and r13).
        self.assertEqual(signed(helper_result("__mspabi_divi", r12=-7, r13=2), 16), -3)
        self.assertEqual(signed(helper_result("__mspabi_remi", r12=-7, r13=2), 16), -1)
        self.assertEqual(signed(helper_result("__mspabi_divi", r12=7, r13=-2), 16), -3)
        self.assertEqual(signed(helper_result("__mspabi_remi", r12=7, r13=-2), 16), 1)
        self.assertEqual(helper_result("__mspabi_divu", r12=0xFFFF, r13=2), 0x7FFF)
        self.assertEqual(helper_result("__mspabi_remu", r12=0xFFFF, r13=0x10), 0xF)
        # -100000 is 0xFFFE7960; 100000 / 7 is 14285 and 5 over.
        self.assertEqual(signed(helper_result("__mspabi_divli", 2, r12=0x7960, r13=0xFFFE,
                                              r14=7, r15=0), 32), -14285)
        self.assertEqual(signed(helper_result("__mspabi_remli", 2, r12=0x7960, r13=0xFFFE,
                                              r14=7, r15=0), 32), -5)
        self.assertEqual(helper_result("__mspabi_divul", 2, r12=0xFFFF, r13=0xFFFF,
                                       r14=0, r15=1), 0xFFFF)
        self.assertEqual(helper_result("__mspabi_remul", 2, r12=0x1234, r13=0xFFFF,
                                       r14=0, r15=1), 0x1234)

    def test_the_eabi_helpers_multiply_and_shift_within_their_width(self):
        self.assertEqual(helper_result("__mspabi_mpyi", r12=0x1234, r13=0x100), 0x3400)
        # 0x10001 squared is 0x100020001, of which 32 bits stay.
        self.assertEqual(helper_result("__mspabi_mpyl", 2, r12=1, r13=1, r14=1, r15=1),
                         0x00020001)
        # A 32-bit shift takes its value in r12 and r13 and its count in r14.
        self.assertEqual(helper_result("__mspabi_slll", 2, r12=1, r13=0, r14=31), 0x80000000)
        self.assertEqual(helper_result("__mspabi_srll", 2, r12=0, r13=0x8000, r14=31), 1)
        self.assertEqual(helper_result("__mspabi_sral", 2, r12=0, r13=0x8000, r14=31),
                         0xFFFFFFFF)
        self.assertEqual(helper_result("__mspabi_srai", r12=0x8000, r13=15), 0xFFFF)

    def test_calls_push_the_return_address_and_callees_keep_what_they_save(self):
        run = program("""
            .text
            .globl entry
            entry:
            mov #0x1111, r10
            mov r1, r14
            call #callee
            mov r1, r15
            ret
            callee:
            mov r1, r13
            push r10
            mov #0x2222, r10
            mov #0x3333, r12
            pop r10
            ret""")
        run.run("entry")
        self.assertEqual(run.r[10], 0x1111)
        self.assertEqual(run.r[12], 0x3333)
        self.assertEqual(run.r[13], run.r[14] - 2, "the call pushes one word")
        self.assertEqual(run.r[15], run.r[14], "the return takes it off again")

    def test_a_jump_table_of_labels_is_read_as_code_addresses(self):
        # clang's switch: the case doubled, then "br table(rN)", whose words
        # are the labels of the cases.
        text = """
            .text
            .globl entry
            entry:
            add r12, r12
            br .LJTI0_0(r12)
            .LBB0_1:
            mov #10, r13
            ret
            .LBB0_2:
            mov #20, r13
            ret
            .section .rodata.entry,"a",@progbits
            .p2align 1
            .LJTI0_0:
            .short .LBB0_2
            .short .LBB0_1"""
        for case, value in ((0, 20), (1, 10)):
            with self.subTest(case=case):
                run = program(text.replace("add r12", f"mov #{case}, r12\nadd r12"))
                run.run("entry")
                self.assertEqual(run.r[13], value)

    def test_data_is_laid_out_as_the_assembler_lays_it_out(self):
        # Little-endian words; .asciz ends its string with a zero byte, and
        # its escapes are C's; .p2align 1 puts what follows at an even
        # address; .zero gives zero bytes.
        run = program(r"""
            .section .data.bytes,"aw",@progbits
            .globl bytes
            bytes:
            .byte 1, -1
            .short 0x1234
            .long 0x89abcdef
            .asciz "a\n\"\101"
            .p2align 1
            after:
            .zero 3
            .byte 7
            .text
            .globl entry
            entry:
            mov #after, r12
            mov #bytes, r13
            ret""")
        run.run("entry")
        start = run.r[13]
        self.assertEqual(bytes(run.m[start:start + 18]),
                         b"\x01\xff\x34\x12\xef\xcd\xab\x89a\n\"A\x00\x00\x00\x00\x00\x07")
        self.assertEqual(run.r[12] - start, 14)

    def test_a_name_not_made_global_is_seen_from_its_own_file_alone(self):
        run = Program()
        run.load([".section .rodata.str1.1,\"aMS\",@progbits,1\n", ".L.str:\n",
                  ".asciz \"one\"\n", ".text\n", ".globl first\n", "first:\n",
                  "mov #.L.str, r12\n", "ret\n"], "one.s", "one.s")
        run.load([".section .rodata.str1.1,\"aMS\",@progbits,1\n", ".L.str:\n",
                  ".asciz \"two\"\n", ".text\n", ".globl second\n", "second:\n",
                  "mov #.L.str, r12\n", "call #first\n", "mov r12, r13\n", "mov #.L.str, r12\n",
                  "ret\n"], "two.s", "two.s")
        run.run("second")
        self.assertEqual(bytes(run.m[run.r[13]:run.r[13] + 4]), b"one\0")
        self.assertEqual(bytes(run.m[run.r[12]:run.r[12] + 4]), b"two\0")

    def test_an_autoincrement_steps_by_the_operand_size(self):
        # clang's Os string loop: "mov.b @rN+" steps rN by one byte, a word
        # autoincrement by two.
        run = program(r"""
            .section .rodata.str1.1,"aMS",@progbits,1
            text:
            .asciz "abc"
            .p2align 1
            words:
            .short 0x1111, 0x2222
            .text
            .globl entry
            entry:
            mov #text, r10
            clr r11
            .Lnext:
            mov.b @r10+, r9
            add r9, r11
            tst.b r9
            jne .Lnext
            mov #words, r12
            mov @r12+, r13
            add @r12+, r13
            ret""")
        run.run("entry")
        self.assertEqual(run.r[11], ord("a") + ord("b") + ord("c"))
        self.assertEqual(run.r[13], 0x3333)

    def test_each_run_starts_from_the_data_as_loaded_and_writes_through_tablewrite(self):
        run = program("""
            .section .data.count,"aw",@progbits
            .p2align 1
            count:
            .short 2
            .section .rodata.str1.1,"aMS",@progbits,1
            text:
            .ascii "hello"
            .text
            .globl entry
            entry:
            mov -4(r1), r10
            push #0x5555
            push #0x5555
            pop r9
            pop r9
            add #1, &count
            mov &count, r11
            mov #text, r12
            mov r11, r13
            call #TableWrite
            ret""")
        self.assertEqual(run.run("entry"), b"hel")
        self.assertEqual(run.run("entry", "entry"), b"hel" + b"hell")
        self.assertEqual(run.r[10], 0x5555, "the second call sees the first's stack")
        self.assertEqual(run.run("entry"), b"hel")
        self.assertEqual(run.r[10], 0, "a run sees no stack of a run before")

    def test_a_byte_instruction_that_does_not_run_leaves_the_high_byte(self):
        # A shift loop of byte adds that runs no time leaves a register as
        # a word move gave it; one that runs once clears its high byte.
        text = """
            .text
            .globl entry
            entry:
            mov #0x1234, r10
            mov #COUNT, r9
            tst r9
            jeq .Lend
            .Lloop:
            add.b r10, r10
            sub #1, r9
            jne .Lloop
            .Lend:
            ret"""
        for count, value in ((0, 0x1234), (1, 0x0068)):
            with self.subTest(count=count):
                run = program(text.replace("COUNT", str(count)))
                run.run("entry")
                self.assertEqual(run.r[10], value)

    def test_what_the_msp430_cannot_do_faults_at_its_place(self):
        for body, said in [("mov #0x301, r12\nmov @r12, r13", "odd address"),
                           ("mov #there, r12\nbr r12", "no instruction"),
                           ("mov #1, r12\nclr r13\ncall #__mspabi_divu", "division by zero"),
                           (".Lagain:\njmp .Lagain", "runs for more than")]:
            with self.subTest(body.splitlines()[-1]):
                run = program(f"""
                    .section .data.there,"aw",@progbits
                    there:
                    .short 0
                    .text
                    .globl entry
                    entry:
                    {body}
                    ret""")
                with self.assertRaises(Fault) as raised:
                    run.run("entry", limit=1000)
                self.assertNotIsInstance(raised.exception, Unmodelled)
                self.assertIn(said, str(raised.exception))
                self.assertIn("test.s:", str(raised.exception))

    def test_what_the_interpreter_lacks_is_its_gap_and_said_only_when_reached(self):
        run = program("""
            .text
            .globl entry, other
            entry:
            mov #1, r12
            ret
            other:
            dint
            call #__not_a_helper
            ret""")
        run.run("entry")
        self.assertEqual(run.r[12], 1)
        with self.assertRaises(Unmodelled) as raised:
            run.run("other")
        self.assertIn("dint", str(raised.exception))

    def test_pieces_after_a_mark_are_dropped_by_going_back_to_it(self):
        run = program("""
            .text
            .globl shared
            shared:
            mov #7, r12
            ret""")
        mark = run.mark()
        for value in (1, 2):
            run.back_to(mark)
            run.load([".text\n", ".globl piece\n", "piece:\n", "call #shared\n",
                      f"add #{value}, r12\n", "ret\n"], "test", "piece.s")
            run.run("piece")
            self.assertEqual(run.r[12], 7 + value)
        self.assertEqual(len(run.steps), 1 + 2 + 3, "the halt, shared's two, piece's three")


if __name__ == "__main__":
    unittest.main()
