# The 8086 side of the semantics program, which starts as the test helpers
# do (tests/dos_helpers/helper_calls.S): the loader of a row's inputs and
# the recorders that write what a block did to standard output, one line
# each: the block in hex, a letter, then words in hex. The rows' code
# between them is MSP430 code through the translator; these routines hold
# the translator's register mapping (r12 BX, r13 CX, r14 DX, r10 SI, r9 DI,
# r1 SP, the others the words __msp_rN) so that nothing but the rows' own
# instructions depends on its output.
	.code16
	.arch i8086

# The rows, on a stack of their own below the frame.
	.text
	.globl DosMain
DosMain:
	mov $frame, %sp
	jmp rows

# BX the block (its row times 8 plus its place in the row): the row's
# inputs, which row_inputs gives, into r4 to r15, buf and the frame's four
# words, each row's in that order. The caller's SP is the frame.
	.globl sem_load
sem_load:
	mov %bx, block
	mov %bx, %bp
	mov $3, %cl
	shr %cl, %bp
	shl $1, %bp
	mov row_inputs(%bp), %bp
	lea 24(%bp), %si
	mov $buf, %di
	mov $8, %cx
	call copy_words
	mov $frame, %di
	mov $4, %cx
	call copy_words
	.irp reg, 4, 5, 6, 7, 8, 11, 15
	mov 2 * (\reg - 4)(%bp), %ax
	mov %ax, __msp_r\reg
	.endr
	mov 10(%bp), %di
	mov 12(%bp), %si
	mov 16(%bp), %bx
	mov 18(%bp), %cx
	mov 20(%bp), %dx
	ret

# CX words from SI to DI.
copy_words:
	mov (%si), %ax
	mov %ax, (%di)
	add $2, %si
	add $2, %di
	loop copy_words
	ret

# The state after a row's instruction: "S", r4 to r15, SP less the frame
# (the caller's, before this call), buf's eight words and the five words
# from the frame less 2. Returns with SP at the frame again.
	.globl sem_save
sem_save:
	mov %di, seen + 10
	mov %si, seen + 12
	mov %bx, seen + 16
	mov %cx, seen + 18
	mov %dx, seen + 20
	.irp reg, 4, 5, 6, 7, 8, 11, 15
	mov __msp_r\reg, %ax
	mov %ax, seen + 2 * (\reg - 4)
	.endr
	mov %sp, %ax
	add $2, %ax
	sub $frame, %ax
	mov %ax, seen + 24
	mov $buf, %si
	mov $seen + 26, %di
	mov $8, %cx
	call copy_words
	mov $frame - 2, %si
	mov $5, %cx
	call copy_words
	mov $'S', %al
	mov $26, %cx
	jmp record_seen

# Whether the block's jump was taken: "J", 1 or 0. Returns with SP at the
# frame.
	.globl sem_taken, sem_fell
sem_taken:
	movw $1, seen
	jmp 1f
sem_fell:
	movw $0, seen
1:	mov $'J', %al
	mov $1, %cx

# The line of AL's letter and CX words of seen; then back to the caller
# with SP at the frame.
record_seen:
	call write_record
	pop %ax
	mov $frame, %sp
	jmp *%ax

# Called as a row's instruction: "C", SP less the frame on entry and the
# word at SP, the return address. Every register and flag stays.
	.globl probe
probe:
	pushf
	push %ax
	push %bx
	push %cx
	push %dx
	push %si
	push %di
	push %bp
	mov %sp, %bp
	lea 16(%bp), %ax
	sub $frame, %ax
	mov %ax, seen
	mov 16(%bp), %ax
	mov %ax, seen + 2
	mov $'C', %al
	mov $2, %cx
	call write_record
	pop %bp
	pop %di
	pop %si
	pop %dx
	pop %cx
	pop %bx
	pop %ax
	popf
	ret

# The end: "E", then back to DOS.
	.globl sem_end
sem_end:
	mov $'E', %al
	xor %cx, %cx
	call write_record
	mov $0x4c00, %ax
	int $0x21

# Writes the line: the block, AL's letter, CX words of seen.
write_record:
	mov $line, %di
	push %ax
	mov block, %ax
	call put_hex
	pop %ax
	movb $' ', (%di)
	mov %al, 1(%di)
	add $2, %di
	mov $seen, %si
	jcxz 2f
1:	movb $' ', (%di)
	inc %di
	mov (%si), %ax
	add $2, %si
	call put_hex
	loop 1b
2:	movw $0x0a0d, (%di)
	add $2, %di
	mov %di, %cx
	sub $line, %cx
	mov $line, %dx
	mov $1, %bx
	mov $0x40, %ah
	int $0x21
	ret

# AX as four hex digits at DI, which moves past them.
put_hex:
	push %cx
	mov $4, %cx
1:	push %cx
	mov $4, %cl
	rol %cl, %ax
	pop %cx
	mov %al, %bl
	and $0x0f, %bl
	add $'0', %bl
	cmp $'9', %bl
	jbe 2f
	add $'a' - '9' - 1, %bl
2:	mov %bl, (%di)
	inc %di
	loop 1b
	pop %cx
	ret

	.section .bss
	.p2align 1
	.globl buf
buf:	.skip 16
block:	.skip 2
seen:	.skip 52
line:	.skip 160

# The rows' stack, then the frame: their SP, with four words above it for
# N(r1).
	.skip 4096
	.globl frame
frame:	.skip 8
