# Real-mode entry, the critical-error handler, and the one way of the
# compiled code into an interrupt: the code that must run before the
# compiled C++ may. The rules that every assembly routine here keeps are in
# dos_call.h.

# DOS 3.1 is the first to take Fail as an answer to a critical error, DOS
# 3.3 the first to commit a file's written bytes (AH=68h).
FIRST_DOS_WITH_FAIL = 0x030A
FIRST_DOS_WITH_COMMIT = 0x031E
ANSWER_IGNORE = 0
ANSWER_FAIL = 3
# DOS's extended errors for the critical errors 0 to 12: 19 write-protected,
# 21 drive not ready, and so on.
CRITICAL_ERROR_BASE = 19
# As after the error trap.
EXIT_AFTER_ERROR = 2

        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        # Only 8086 instructions until the CPU is known to be an 80386: an
        # 8086 takes the 66h prefix for a jump, a 286 hangs on it. FLAGS bits
        # 12 to 15 are always set on an 8086 or 80186 and always clear on a
        # 286 in real mode; an 80386 lets bits 12 to 14 change.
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
        popf
        test    $0x70, %ah
        jz      1f
        # DOS 3.0 gives the program path behind the environment.
        mov     $0x30, %ah
        int     $0x21
        cmp     $3, %al
        jae     run
        # One line for both, in DOS 1's service, and ERRORLEVEL 2.
1:      push    %cs
        pop     %ds
        mov     $needs_386_and_dos_3, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C00 | EXIT_AFTER_ERROR, %ax
        int     $0x21

run:    xchg    %al, %ah
        mov     %ax, %dx                # the DOS version, major and minor
        mov     %es, %bx                # DOS starts a program with ES on its PSP
        mov     %cs, %ax
        mov     %ax, %ds
        mov     %ax, %es
        cli
        mov     %ax, %ss
        movl    $stack_top, %esp
        sti
        cld
        # The loader does not clear what follows the image.
        mov     $bss_start, %di
        mov     $bss_size, %cx
        xor     %al, %al
        rep stosb
        mov     %bx, psp_segment
        cmp     $FIRST_DOS_WITH_FAIL, %dx
        jb      3f
        movb    $ANSWER_FAIL, fail_answer
        cmp     $FIRST_DOS_WITH_COMMIT, %dx
        jb      3f
        movb    $1, dos_commits
3:      call    set_own_critical_error_handler
        calll   DosMain
        # DosMain never returns; were it to, the program would end as after
        # the error trap, not run on into the handler below.
        mov     $0x4C00 | EXIT_AFTER_ERROR, %ax
        jmp     dos_unchecked

# INT 24h while TAVRIN itself runs: nothing may wait for a key at start-up.
# DOS asks what to do about a disk that failed; answer Fail where DOS knows
# it and the call allows it, Ignore otherwise (DOS 3.0 knows no Fail), and
# note the error, which dos_check (dos.S) then takes to the error trap.
critical_error:
        push    %ax
        mov     %di, %ax
        add     $CRITICAL_ERROR_BASE, %al
        mov     %al, %cs:critical_error_code
        pop     %ax
        test    $0x08, %ah              # may this call fail?
        mov     $ANSWER_IGNORE, %al
        jz      4f
        mov     %cs:fail_answer, %al
4:      iret

# INT 21h and the video BIOS's INT 10h, each with the registers as loaded.
# They promise the 16-bit registers only: a BIOS with 32-bit code may leave
# the upper halves changed, and DOS, being 16-bit code, hands on what the
# BIOS did under it. EBX, ESI, EDI and EBP, which the compiled code keeps
# values in, come back as they were; EAX, ECX and EDX hold what the service
# gave in AX, CX and DX, zero-extended. The flags are the service's, but for
# the direction flag, which is cleared.
        .globl  dos_unchecked, bios
dos_unchecked:
        call    run_int_keeping_registers
        int     $0x21
        ret

bios:   call    run_int_keeping_registers
        int     $0x10
        ret

# Runs the INT that follows its call as a subroutine, between saving and
# restoring the registers, and returns to the caller of dos_unchecked or
# bios. Its return address is the INT's: it pops that and calls it, so that
# the RET after the INT comes back here. The stack, from the top down:
#
#   on entry            after the pushes          while the INT runs
#   the INT's address   EBX ESI EDI EBP           back here
#   caller's return     caller's return           EBX ESI EDI EBP
#                                                 caller's return
#
# The INT's address waits in interrupt_call: not reentrant, and no handler
# of ours calls DOS.
run_int_keeping_registers:
        popw    %cs:interrupt_call
        pushl   %ebp
        pushl   %edi
        pushl   %esi
        pushl   %ebx
        call    *%cs:interrupt_call
        cld
        movzwl  %sp, %esp
        popl    %ebx
        popl    %esi
        popl    %edi
        popl    %ebp
        movzwl  %ax, %eax
        movzwl  %cx, %ecx
        movzwl  %dx, %edx
        ret

        .globl  set_own_critical_error_handler
set_own_critical_error_handler:
        mov     $critical_error, %dx
        mov     $0x2524, %ax
        jmp     dos_unchecked

        .section .rodata
needs_386_and_dos_3:
        .ascii  "TAVRIN needs an 80386 and DOS 3.0 or later.\r\n$"

        .bss
        .globl  psp_segment, critical_error_code, dos_commits
psp_segment:
        .word   0
# Nonzero from DOS 3.3 on: files.S commits with AH=68h.
dos_commits:
        .byte   0
critical_error_code:
        .byte   0
fail_answer:
        .byte   0
interrupt_call:
        .word   0
