# The differential test's DOS programs, .COM files: an 8086 start-up of
# their own that sets up the stack, clears the zero-initialised data and
# calls the driver.
	.code16
	.arch i8086

	.section .text.start, "ax"
	.globl _start
_start:
	cli
	mov %cs, %ax
	mov %ax, %ss
	mov $stack_top, %sp
	sti
	cld
	mov $__bss_start, %bx
1:	cmp $__bss_end, %bx
	jae 1f
	movb $0, (%bx)
	inc %bx
	jmp 1b
1:	call TableMain
	mov $0x4c00, %ax
	int $0x21

# TableWrite(text in BX, length in CX) to standard output.
	.text
	.globl TableWrite
TableWrite:
	mov %bx, %dx
	mov $1, %bx
	mov $0x40, %ah
	int $0x21
	ret

	.section .stack, "aw", @nobits
	.p2align 1
	.skip 4096
stack_top:
