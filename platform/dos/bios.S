# Real-mode entry and the register-passing routines. Assembled as .code16gcc,
# so calls, returns and pushes are 32 bits wide, as the compiled C++ expects;
# arguments come in EAX and EDX (-mregparm=3).
        .code16gcc
        .section .text.start, "ax"
        .globl _start
_start:
        # The loader sets CS and SS to our one segment; DS and ES point to the PSP.
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cli
        movw    %ax, %ss
        movl    $stack_top, %esp
        sti
        cld
        # The memory past the image is not cleared by the loader.
        movl    $bss_start, %edi
        movl    $stack_top, %ecx
        subl    %edi, %ecx
        xorb    %al, %al
        rep stosb
        calll   DosMain
        # DosMain never returns; end with status 2 should it ever do.
        movw    $0x4C02, %ax
        int     $0x21

        .text
# The registers the compiled code expects a call to keep.
.macro SAVE_REGISTERS
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %es
.endm
.macro RESTORE_REGISTERS
        popw    %es
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
.endm

# void CallXxx(Registers*): ax bx cx dx es flags at offsets 0 to 10.
.macro INTERRUPT_CALL name, vector
        .globl  \name
\name:
        SAVE_REGISTERS
        pushl   %eax
        movl    %eax, %ebp
        movw    8(%ebp), %es
        movw    0(%ebp), %ax
        movw    2(%ebp), %bx
        movw    4(%ebp), %cx
        movw    6(%ebp), %dx
        int     $\vector
        pushfw
        pushw   %ax
        # Some BIOSes change BP: take the block's address again.
        movl    4(%esp), %ebp
        popw    0(%ebp)
        popw    10(%ebp)
        movw    %bx, 2(%ebp)
        movw    %cx, 4(%ebp)
        movw    %dx, 6(%ebp)
        movw    %es, 8(%ebp)
        popl    %eax
        RESTORE_REGISTERS
        retl
.endm

        INTERRUPT_CALL CallDos, 0x21
        INTERRUPT_CALL CallVideoBios, 0x10

# uint8_t PeekByte(uint16_t segment, uint16_t offset)
        .globl  PeekByte
PeekByte:
        pushw   %fs
        movw    %ax, %fs
        movzwl  %dx, %edx
        movzbl  %fs:(%edx), %eax
        popw    %fs
        retl

# uint16_t PeekWord(uint16_t segment, uint16_t offset)
        .globl  PeekWord
PeekWord:
        pushw   %fs
        movw    %ax, %fs
        movzwl  %dx, %edx
        movzwl  %fs:(%edx), %eax
        popw    %fs
        retl

        .globl  ProgramSegment
ProgramSegment:
        xorl    %eax, %eax
        movw    %cs, %ax
        retl

        .globl  IdleUntilInterrupt
IdleUntilInterrupt:
        sti
        hlt
        retl

# uint16_t ExecProgram(const char* path, const void* parameterBlock)
        .globl  ExecProgram
ExecProgram:
        SAVE_REGISTERS
        movl    %edx, %ebx
        movl    %eax, %edx
        movw    %cs, %ax
        movw    %ax, %es
        # Interpreters of the DOS 3 era may return with any SS:SP and DS.
        movl    %esp, %cs:saved_esp
        movw    $0x4B00, %ax
        int     $0x21
        movw    %cs, %bx
        cli
        movw    %bx, %ss
        movl    %cs:saved_esp, %esp
        sti
        movw    %bx, %ds
        cld
        jc      1f
        xorw    %ax, %ax
1:      movzwl  %ax, %eax
        RESTORE_REGISTERS
        retl

        .data
saved_esp:
        .long   0
