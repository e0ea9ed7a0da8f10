# The helpers that clang's MSP430 code calls, for the 8086, by the calling
# convention of platform/dos/dos_call.h, and the memory words of the
# registers that convention keeps in memory. A register that holds an
# argument or the result goes by its name in call_registers.inc, a word of
# which is one of these memory words.

#include "platform/dos/call_registers.inc"

	.code16
	.arch i8086

# Each memory word and each routine (with those that share its code) in a
# section of its own, so that the link keeps only what a program uses.
.macro word name
	.section .bss.\name, "aw", @nobits
	.globl \name
	.p2align 1
\name:	.skip 2
.endm
	word __msp_r4
	word __msp_r5
	word __msp_r6
	word __msp_r7
	word __msp_r8
	word __msp_r11
	word __msp_r15

	.section .text.__msp_sr, "ax", @progbits
# AX = the MSP430's status register (C bit 0, Z bit 1, N bit 2, V bit 8)
# made from the flags: the carry as CF is (__msp_sr), as CF inverted
# (__msp_sr_inverted) or as "ZF clear" (__msp_sr_nz). The flags and the
# other registers stay.
	.globl __msp_sr, __msp_sr_inverted, __msp_sr_nz
__msp_sr_inverted:
	pushf
	push %bp
	pushf
	pop %bp
	xor $0x0001, %bp
	jmp .Lsr_from_bp
__msp_sr_nz:
	pushf
	push %bp
	pushf
	pop %bp
	and $0xFFFE, %bp
	test $0x0040, %bp
	jnz .Lsr_from_bp
	or $0x0001, %bp
	jmp .Lsr_from_bp
__msp_sr:
	pushf
	push %bp
	pushf
	pop %bp
.Lsr_from_bp:
	mov %bp, %ax
	and $0x0001, %ax
	test $0x0040, %bp
	jz 1f
	or $0x0002, %ax
1:	test $0x0080, %bp
	jz 1f
	or $0x0004, %ax
1:	test $0x0800, %bp
	jz 1f
	or $0x0100, %ax
1:	pop %bp
	popf
	ret

	.section .text.__mspabi_mpyi, "ax", @progbits
	.globl __mspabi_mpyi
__mspabi_mpyi:
	mov ARGUMENT_WORD_1, %ax
	mul ARGUMENT_WORD_2
	mov %ax, RESULT_WORD
	ret

	.section .text.__mspabi_mpyl, "ax", @progbits
# The low 32 bits of the product.
	.globl __mspabi_mpyl
__mspabi_mpyl:
	mov ARGUMENT_WORD_3, %bp
	mov ARGUMENT_WORD_2, %ax
	mul %bp
	mov %ax, RESULT_HIGH_WORD
	mov ARGUMENT_WORD_4, %ax
	mul ARGUMENT_WORD_1
	add %ax, RESULT_HIGH_WORD
	mov ARGUMENT_WORD_1, %ax
	mul %bp
	add %dx, RESULT_HIGH_WORD
	mov %ax, RESULT_WORD
	ret

	.section .text.__mspabi_divu, "ax", @progbits
	.globl __mspabi_divu, __mspabi_remu
__mspabi_divu:
	mov ARGUMENT_WORD_1, %ax
	xor %dx, %dx
	div ARGUMENT_WORD_2
	mov %ax, RESULT_WORD
	ret
	.section .text.__mspabi_remu, "ax", @progbits
__mspabi_remu:
	mov ARGUMENT_WORD_1, %ax
	xor %dx, %dx
	div ARGUMENT_WORD_2
	mov %dx, RESULT_WORD
	ret

	.section .text.__mspabi_divi, "ax", @progbits
# Signed through unsigned: the 8086's IDIV faults on a quotient of -32768.
.Labs16:
	test ARGUMENT_WORD_1, ARGUMENT_WORD_1
	jns 1f
	neg ARGUMENT_WORD_1
1:	test ARGUMENT_WORD_2, ARGUMENT_WORD_2
	jns 1f
	neg ARGUMENT_WORD_2
1:	ret

	.globl __mspabi_divi, __mspabi_remi
__mspabi_divi:
	mov ARGUMENT_WORD_1, %ax
	xor ARGUMENT_WORD_2, %ax
	push %ax
	call .Labs16
	call __mspabi_divu
	jmp .Lsign16
__mspabi_remi:
	push ARGUMENT_WORD_1
	call .Labs16
	call __mspabi_remu
.Lsign16:
	pop %ax
	test %ax, %ax
	jns 1f
	neg RESULT_WORD
1:	ret

	.section .text.__mspabi_divul, "ax", @progbits
# The quotient as the result, the remainder in AX (low), DX. The dividend
# shifts out of the result's words as the quotient shifts in.
.Ludivmod32:
	push %si
	push %di
	mov ARGUMENT_WORD_3, %si
	mov ARGUMENT_WORD_4, %di
	test %di, %di
	jnz .Lslow
	mov ARGUMENT_WORD_2, %ax
	xor %dx, %dx
	div %si
	mov %ax, RESULT_HIGH_WORD
	mov ARGUMENT_WORD_1, %ax
	div %si
	mov %ax, RESULT_WORD
	mov %dx, %ax
	xor %dx, %dx
	jmp .Ldone
.Lslow:
	xor %ax, %ax
	xor %dx, %dx
	mov $32, %bp
1:	shl $1, RESULT_WORD
	rcl $1, RESULT_HIGH_WORD
	rcl $1, %ax
	rcl $1, %dx
	jc 2f
	cmp %di, %dx
	jb 3f
	ja 2f
	cmp %si, %ax
	jb 3f
2:	sub %si, %ax
	sbb %di, %dx
	inc RESULT_WORD
3:	dec %bp
	jnz 1b
.Ldone:
	pop %di
	pop %si
	ret

	.globl __mspabi_divul, __mspabi_remul
__mspabi_divul:
	jmp .Ludivmod32
__mspabi_remul:
	call .Ludivmod32
	mov %ax, RESULT_WORD
	mov %dx, RESULT_HIGH_WORD
	ret

	.section .text.__mspabi_divli, "ax", @progbits
# Both operands made positive; AX's bit 15 the quotient's sign, BP's the
# dividend's.
.Labs32:
	mov ARGUMENT_WORD_2, %bp
	mov ARGUMENT_WORD_2, %ax
	xor ARGUMENT_WORD_4, %ax
	test ARGUMENT_WORD_2, ARGUMENT_WORD_2
	jns 1f
	neg ARGUMENT_WORD_2
	neg ARGUMENT_WORD_1
	sbb $0, ARGUMENT_WORD_2
1:	testw $0x8000, ARGUMENT_WORD_4
	jz 1f
	negw ARGUMENT_WORD_4
	neg ARGUMENT_WORD_3
	sbbw $0, ARGUMENT_WORD_4
1:	ret

	.globl __mspabi_divli, __mspabi_remli
__mspabi_divli:
	call .Labs32
	push %ax
	call .Ludivmod32
	jmp .Lsign32
__mspabi_remli:
	call .Labs32
	push %bp
	call .Ludivmod32
	mov %ax, RESULT_WORD
	mov %dx, RESULT_HIGH_WORD
.Lsign32:
	pop %ax
	test %ax, %ax
	jns 1f
	neg RESULT_HIGH_WORD
	neg RESULT_WORD
	sbb $0, RESULT_HIGH_WORD
1:	ret

	.section .text.__mspabi_slll, "ax", @progbits
# The first argument shifted in place, the second counted down.
	.globl __mspabi_slll, __mspabi_srll, __mspabi_sral
__mspabi_slll:
	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	shl $1, ARGUMENT_WORD_1
	rcl $1, ARGUMENT_WORD_2
	dec ARGUMENT_WORD_3
	jmp __mspabi_slll
1:	ret
	.section .text.__mspabi_srll, "ax", @progbits
__mspabi_srll:
	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	shr $1, ARGUMENT_WORD_2
	rcr $1, ARGUMENT_WORD_1
	dec ARGUMENT_WORD_3
	jmp __mspabi_srll
1:	ret
	.section .text.__mspabi_sral, "ax", @progbits
__mspabi_sral:
	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	sar $1, ARGUMENT_WORD_2
	rcr $1, ARGUMENT_WORD_1
	dec ARGUMENT_WORD_3
	jmp __mspabi_sral
1:	ret

	.section .text.strlen, "ax", @progbits
	.globl strlen
strlen:
	mov ARGUMENT_WORD_1, %ax
1:	cmpb $0, (ARGUMENT_WORD_1)
	je 1f
	inc ARGUMENT_WORD_1
	jmp 1b
1:	sub %ax, ARGUMENT_WORD_1
	ret

	.section .text.memcpy, "ax", @progbits
# memcpy, memmove (to, from, bytes), memset (to, a value in the second
# argument's low byte, CL, bytes): the first argument comes back. Byte
# loops: no string instruction, so ES is free.
	.globl memcpy, memmove, memset, memcmp
memcpy:
	push %si
	push ARGUMENT_WORD_1
	mov ARGUMENT_WORD_2, %si
1:	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	mov (%si), %al
	mov %al, (ARGUMENT_WORD_1)
	inc %si
	inc ARGUMENT_WORD_1
	dec ARGUMENT_WORD_3
	jmp 1b
1:	pop RESULT_WORD
	pop %si
	ret
memmove:
	cmp ARGUMENT_WORD_2, ARGUMENT_WORD_1
	jbe memcpy
	push %si
	push ARGUMENT_WORD_1
	mov ARGUMENT_WORD_2, %si
	add ARGUMENT_WORD_3, %si
	add ARGUMENT_WORD_3, ARGUMENT_WORD_1
1:	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	dec %si
	dec ARGUMENT_WORD_1
	mov (%si), %al
	mov %al, (ARGUMENT_WORD_1)
	dec ARGUMENT_WORD_3
	jmp 1b
1:	pop RESULT_WORD
	pop %si
	ret
	.section .text.memset, "ax", @progbits
memset:
	push ARGUMENT_WORD_1
1:	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 1f
	mov %cl, (ARGUMENT_WORD_1)
	inc ARGUMENT_WORD_1
	dec ARGUMENT_WORD_3
	jmp 1b
1:	pop RESULT_WORD
	ret
	.section .text.memcmp, "ax", @progbits
# The first two arguments compared over the third's bytes: the result the
# difference of the first bytes that differ, as unsigned chars, made in its
# bytes BL and BH.
memcmp:
	push %si
	mov ARGUMENT_WORD_2, %si
1:	test ARGUMENT_WORD_3, ARGUMENT_WORD_3
	jz 2f
	mov (ARGUMENT_WORD_1), %al
	mov (%si), %ah
	cmp %ah, %al
	jne 1f
	inc ARGUMENT_WORD_1
	inc %si
	dec ARGUMENT_WORD_3
	jmp 1b
1:	mov %al, %bl
	mov $0, %bh
	mov %ah, %al
	mov $0, %ah
	sub %ax, RESULT_WORD
	pop %si
	ret
2:	xor RESULT_WORD, RESULT_WORD
	pop %si
	ret
