# The checked DOS call, the way to the error trap, and EXEC. The rules are
# in dos_call.h.

#include "platform/dos/dos_numbers.h"

# In the PSP: the critical-error handler in force when TAVRIN started.
PSP_CRITICAL_ERROR_VECTOR = 0x12

        .code16
        .text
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
# The error trap with DOS's error number in AX: dos_check runs on into it,
# and routines jump to it with their own number.
fail_with:
        push    %cs
        pop     %ds
        push    %cs
        pop     %es
        movzwl  %ax, %eax
        calll   DosFailed

# void dos_exec(uint32_t path, const char* command, uint16_t length): runs
# the command interpreter whose path lies at path (its segment in the upper
# half: COMSPEC's value in the environment) with the tail "/C command", and
# comes back when it has ended; a failure to start it goes to the error
# trap, a disk error while its file is looked up too. It gets a copy of our
# environment, blank FCBs, and the critical-error handler TAVRIN started
# with, so that CHKDSK asks the user as DOS always does.
        .globl  dos_exec
dos_exec:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %eax
        # The tail: its length, " /C ", the command and a carriage return.
        mov     $exec_tail_text + 1, %di
        mov     $run_and_return, %si
        movsl
        mov     %dx, %si
        rep movsb
        movb    $'\r', (%di)
        sub     $exec_tail_text + 1, %di
        xchg    %ax, %di
        mov     %al, exec_tail_text
        mov     %cs, %ax
        mov     %ax, exec_tail + 2
        mov     %ax, exec_fcbs + 2
        mov     %ax, exec_fcbs + 6
        # The interpreter's file is looked up while TAVRIN's own handler is in
        # force: a drive without a disk then ends in the error trap, not at a
        # question that DOS would ask while it loads the interpreter.
        pop     %dx
        pop     %ds
        mov     $0x4300, %ax
        call    dos_unchecked
        call    dos_check
        # The critical-error handler DOS had before TAVRIN, from its PSP, for
        # the interpreter and CHKDSK.
        push    %ds
        push    %dx
        mov     %cs:psp_segment, %es
        lds     %es:PSP_CRITICAL_ERROR_VECTOR, %dx
        mov     $0x2524, %ax
        call    dos_unchecked
        pop     %dx
        pop     %ds
        push    %cs
        pop     %es
        mov     $exec_parameters, %bx
        # Interpreters of the DOS 3 era may return with any SS:SP and DS, so
        # this one interrupt is not made through run_int_keeping_registers: the stack
        # is ours only once SS:SP are back, and the registers kept are popped
        # from it below.
        movl    %esp, %cs:saved_esp
        mov     $0x4B00, %ax
        int     $0x21
        mov     %cs, %dx
        cli
        mov     %dx, %ss
        movl    %cs:saved_esp, %esp
        sti
        mov     %dx, %ds
        mov     %dx, %es
        cld
        # EXEC's carry and error number, kept across putting TAVRIN's handler
        # back, for dos_check.
        pushf
        push    %ax
        call    set_own_critical_error_handler
        pop     %ax
        popf
        call    dos_check
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .section .rodata
run_and_return:
        .ascii  " /C "
run_and_return_end:
.if run_and_return_end - run_and_return - DOS_RUN_AND_RETURN_LENGTH
        .error  "DOS_RUN_AND_RETURN_LENGTH must be the length of \" /C \""
.endif
.if DOS_RUN_AND_RETURN_LENGTH - 4
        .error  "dos_exec copies \" /C \" with one movsl: four bytes"
.endif

        .data
# EXEC's parameter block: the environment (0: a copy of ours), then far
# pointers to the tail and to the two FCBs; the segments are set at run time.
exec_parameters:
        .word   0
exec_tail:
        .word   exec_tail_text, 0
exec_fcbs:
        .word   zeros, 0, zeros, 0

        .bss
        .balign 4
saved_esp:
        .long   0
# Before EXEC builds its tail here, the settings file's temporary name lies
# here while the file is created (files.S): the two never meet.
        .globl  temporary_path
temporary_path:
exec_tail_text:
        .fill   1 + DOS_TAIL_LIMIT, 1, 0
.if DOS_PATH_LIMIT > 1 + DOS_TAIL_LIMIT
        .error  "the settings file's temporary name does not fit the EXEC tail's buffer"
.endif
