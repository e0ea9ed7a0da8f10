# What the other assembly files share: the way into DOS and the BIOS, the
# checked call and the error trap, the critical-error handler, the state and
# the buffers. The rules are in dos_call.h.

#include "platform/dos/dos_numbers.h"
#include "platform/dos/program.inc"

        .code16
        .arch   i8086
        .text

# INT 24h while TAVRIN itself runs: nothing may wait for a key at start-up.
# DOS asks what to do about a disk that failed; answer Fail where DOS knows
# it and the call allows it, Ignore otherwise (DOS 3.0 knows no Fail), and
# note the error, which dos_check then takes to the error trap.
critical_error:
        push    %ax
        mov     %di, %ax
        add     $DOS_CRITICAL_ERROR_BASE, %al
        mov     %al, %cs:critical_error_code
        pop     %ax
        test    $DOS_CRITICAL_MAY_FAIL, %ah
        mov     $DOS_CRITICAL_IGNORE, %al
        jz      1f
        mov     %cs:fail_answer, %al
1:      iret

        .globl  set_own_critical_error_handler
set_own_critical_error_handler:
        mov     $critical_error, %dx
        mov     $0x2524, %ax
        # on into dos_unchecked

# INT 21h and the video BIOS's INT 10h, each with the registers as loaded.
# The flags are the service's, but for the direction flag, which is cleared.
        .globl  dos_unchecked, bios
dos_unchecked:
        int     $0x21
        cld
        ret

bios:   push    %si
        push    %di
        push    %bp
        int     $0x10
        pop     %bp
        pop     %di
        pop     %si
        cld
        ret

# INT 21h with the registers as loaded; a failure goes to the error trap: the
# carry flag set, or a critical error noted on the way. It runs on into
# dos_check, which other routines also call or jump to right after a call
# of dos_unchecked, as their shared ending, with its flags.
        .globl  dos_or_trap, dos_check, fail_with
dos_or_trap:
        call    dos_unchecked
dos_check:
        jc      1f
        cmpb    $0, %cs:critical_error_code
        jne     1f
        ret
        # The critical error is taken, so that the error trap can write on.
1:      xor     %cx, %cx
        xchg    %cl, %cs:critical_error_code
        jcxz    fail_with
        mov     %cx, %ax
# The error trap with DOS's error number in AX.
fail_with:
        push    %cs
        pop     %ds
        push    %cs
        pop     %es
        mov     %ax, %bx
        call    DosFailed

# Writes CX bytes at DX to the file BX; a write cut short means the disk is
# full. A write of no bytes would cut a file short, so none is made. CX and
# DX stay.
        .globl  write_all
write_all:
        jcxz    1f
        mov     $0x40, %ah
        call    dos_or_trap
        cmp     %cx, %ax
        mov     $DOS_INSUFFICIENT_DISK_SPACE, %ax   # MOV keeps the compare's flags
        jne     fail_with
1:      ret

        far_byte_routine

        .bss
        .globl  psp_segment, dos_commits, may_halt, critical_error_code, fail_answer
        .globl  zeros, zeros_size, temporary_path, exec_tail_text
psp_segment:
        .word   0
# Nonzero from DOS 3.3 on: files.S commits with AH=68h.
dos_commits:
        .byte   0
# Nonzero before the 80386: clock.S may halt.
may_halt:
        .byte   0
critical_error_code:
        .byte   0
fail_answer:
        .byte   0
# Zero bytes, never written: a file's gap, and the blank FCBs of EXEC.
zeros_size = 16
zeros:
        .fill   zeros_size, 1, 0
# Before EXEC builds its tail here, the settings file's temporary name lies
# here while the file is created: the two never meet.
temporary_path:
exec_tail_text:
        .fill   1 + DOS_TAIL_LIMIT, 1, 0
.if DOS_PATH_LIMIT > 1 + DOS_TAIL_LIMIT
        .error  "the settings file's temporary name does not fit the EXEC tail's buffer"
.endif
