# Real-mode entry: the code that must run before the compiled C++ may. The
# rules that every assembly routine keeps are in dos_call.h.

#include "platform/dos/dos_numbers.h"
#include "platform/dos/program.inc"

# DOS 3.1 is the first to take Fail as an answer to a critical error, DOS
# 3.3 the first to commit a file's written bytes (AH=68h).
FIRST_DOS_WITH_FAIL = 0x030A
FIRST_DOS_WITH_COMMIT = 0x031E
# As after the error trap.
EXIT_AFTER_ERROR = 2

        .code16
        .arch   i8086
        .section .text.start, "ax"
        .globl  _start
_start:
        # Before the 80386 there is no virtual 8086 mode, whose memory
        # manager might not expect a HLT: there the clock's wait halts. FLAGS
        # bits 12 to 15 are always set on an 8086 or 80186 and always clear
        # on a 286 in real mode; an 80386 lets bits 12 to 14 change.
        mov     $1, %bp
        pushf
        pushf
        pop     %ax
        and     $0x0F, %ah
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF0, %ah
        cmp     $0xF0, %ah
        je      1f
        or      $0x70, %ah
        push    %ax
        popf
        pushf
        pop     %ax
        test    $0x70, %ah
        jz      1f
        xor     %bp, %bp
1:      popf
        # DOS 3.0 gives the program path behind the environment.
        mov     $0x30, %ah
        int     $0x21
        cmp     $3, %al
        jae     run
        # One line, in DOS 1's service, and ERRORLEVEL 2.
        push    %cs
        pop     %ds
        mov     $needs_dos_3, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C00 | EXIT_AFTER_ERROR, %ax
        int     $0x21
        # Only DOS 1 comes back here, knowing no 4Ch. It ends a program by
        # INT 20h, which needs CS on the PSP: a far return to PSP:0, where
        # DOS put one.
        push    %es
        xor     %ax, %ax
        push    %ax
        lret

run:    xchg    %al, %ah
        mov     %ax, %dx                # the DOS version, major and minor
        mov     %es, %bx                # DOS starts a program with ES on its PSP
        enter_own_segment
        mov     %bp, %ax
        mov     %al, may_halt
        cmp     $FIRST_DOS_WITH_FAIL, %dx
        jb      3f
        movb    $DOS_CRITICAL_FAIL, fail_answer
        cmp     $FIRST_DOS_WITH_COMMIT, %dx
        jb      3f
        movb    $1, dos_commits
3:      call    set_own_critical_error_handler
        call    DosMain
        # DosMain never returns; were it to, the program would end as after
        # the error trap.
        mov     $0x4C00 | EXIT_AFTER_ERROR, %ax
        jmp     dos_unchecked

        .section .rodata
# The shared tests hold this line as today's TAVRIN.EXE writes it.
needs_dos_3:
        .ascii  "TAVRIN needs DOS 3.0 or later.\r\n$"
