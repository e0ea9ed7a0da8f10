# The helpers that clang's MSP430 code calls, for the 8086, by the calling
# convention of platform/dos/dos_call.h, and the memory words of the
# registers that convention keeps in memory. Plain GNU as: the translator's
# tests assemble it without the preprocessor.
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
	mov %bx, %ax
	mul %cx
	mov %ax, %bx
	ret

	.section .text.__mspabi_mpyl, "ax", @progbits
# BX:CX times DX:r15, the low 32 bits.
	.globl __mspabi_mpyl
__mspabi_mpyl:
	mov %dx, %bp
	mov %cx, %ax
	mul %bp
	mov %ax, %cx
	mov __msp_r15, %ax
	mul %bx
	add %ax, %cx
	mov %bx, %ax
	mul %bp
	add %dx, %cx
	mov %ax, %bx
	ret

	.section .text.__mspabi_divu, "ax", @progbits
	.globl __mspabi_divu, __mspabi_remu
__mspabi_divu:
	mov %bx, %ax
	xor %dx, %dx
	div %cx
	mov %ax, %bx
	ret
	.section .text.__mspabi_remu, "ax", @progbits
__mspabi_remu:
	mov %bx, %ax
	xor %dx, %dx
	div %cx
	mov %dx, %bx
	ret

	.section .text.__mspabi_divi, "ax", @progbits
# Signed through unsigned: the 8086's IDIV faults on a quotient of -32768.
.Labs16:
	test %bx, %bx
	jns 1f
	neg %bx
1:	test %cx, %cx
	jns 1f
	neg %cx
1:	ret

	.globl __mspabi_divi, __mspabi_remi
__mspabi_divi:
	mov %bx, %ax
	xor %cx, %ax
	push %ax
	call .Labs16
	call __mspabi_divu
	jmp .Lsign16
__mspabi_remi:
	push %bx
	call .Labs16
	call __mspabi_remu
.Lsign16:
	pop %ax
	test %ax, %ax
	jns 1f
	neg %bx
1:	ret

	.section .text.__mspabi_divul, "ax", @progbits
# BX:CX by DX:r15: the quotient in BX:CX, the remainder in AX (low), DX.
.Ludivmod32:
	push %si
	push %di
	mov %dx, %si
	mov __msp_r15, %di
	test %di, %di
	jnz .Lslow
	mov %cx, %ax
	xor %dx, %dx
	div %si
	mov %ax, %cx
	mov %bx, %ax
	div %si
	mov %ax, %bx
	mov %dx, %ax
	xor %dx, %dx
	jmp .Ldone
.Lslow:
	xor %ax, %ax
	xor %dx, %dx
	mov $32, %bp
1:	shl $1, %bx
	rcl $1, %cx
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
	inc %bx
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
	mov %ax, %bx
	mov %dx, %cx
	ret

	.section .text.__mspabi_divli, "ax", @progbits
# Both operands made positive; AX's bit 15 the quotient's sign, BP's the
# dividend's.
.Labs32:
	mov %cx, %bp
	mov %cx, %ax
	xor __msp_r15, %ax
	test %cx, %cx
	jns 1f
	neg %cx
	neg %bx
	sbb $0, %cx
1:	testw $0x8000, __msp_r15
	jz 1f
	negw __msp_r15
	neg %dx
	sbbw $0, __msp_r15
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
	mov %ax, %bx
	mov %dx, %cx
.Lsign32:
	pop %ax
	test %ax, %ax
	jns 1f
	neg %cx
	neg %bx
	sbb $0, %cx
1:	ret

	.section .text.__mspabi_slll, "ax", @progbits
# BX:CX shifted by DX.
	.globl __mspabi_slll, __mspabi_srll, __mspabi_sral
__mspabi_slll:
	test %dx, %dx
	jz 1f
	shl $1, %bx
	rcl $1, %cx
	dec %dx
	jmp __mspabi_slll
1:	ret
	.section .text.__mspabi_srll, "ax", @progbits
__mspabi_srll:
	test %dx, %dx
	jz 1f
	shr $1, %cx
	rcr $1, %bx
	dec %dx
	jmp __mspabi_srll
1:	ret
	.section .text.__mspabi_sral, "ax", @progbits
__mspabi_sral:
	test %dx, %dx
	jz 1f
	sar $1, %cx
	rcr $1, %bx
	dec %dx
	jmp __mspabi_sral
1:	ret

	.section .text.strlen, "ax", @progbits
	.globl strlen
strlen:
	mov %bx, %ax
1:	cmpb $0, (%bx)
	je 1f
	inc %bx
	jmp 1b
1:	sub %ax, %bx
	ret

	.section .text.memcpy, "ax", @progbits
# memcpy, memmove (BX to, CX from, DX bytes), memset (BX to, CL value, DX
# bytes): BX comes back. Byte loops: no string instruction, so ES is free.
	.globl memcpy, memmove, memset, memcmp
memcpy:
	push %si
	push %bx
	mov %cx, %si
1:	test %dx, %dx
	jz 1f
	mov (%si), %al
	mov %al, (%bx)
	inc %si
	inc %bx
	dec %dx
	jmp 1b
1:	pop %bx
	pop %si
	ret
memmove:
	cmp %cx, %bx
	jbe memcpy
	push %si
	push %bx
	mov %cx, %si
	add %dx, %si
	add %dx, %bx
1:	test %dx, %dx
	jz 1f
	dec %si
	dec %bx
	mov (%si), %al
	mov %al, (%bx)
	dec %dx
	jmp 1b
1:	pop %bx
	pop %si
	ret
	.section .text.memset, "ax", @progbits
memset:
	push %bx
1:	test %dx, %dx
	jz 1f
	mov %cl, (%bx)
	inc %bx
	dec %dx
	jmp 1b
1:	pop %bx
	ret
	.section .text.memcmp, "ax", @progbits
# BX and CX compared over DX bytes: BX the difference of the first bytes
# that differ, as unsigned chars.
memcmp:
	push %si
	mov %cx, %si
1:	test %dx, %dx
	jz 2f
	mov (%bx), %al
	mov (%si), %ah
	cmp %ah, %al
	jne 1f
	inc %bx
	inc %si
	dec %dx
	jmp 1b
1:	mov %al, %bl
	mov $0, %bh
	mov %ah, %al
	mov $0, %ah
	sub %ax, %bx
	pop %si
	ret
2:	xor %bx, %bx
	pop %si
	ret
