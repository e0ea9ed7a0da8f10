# EXEC of the command interpreter. The rules are in dos_call.h.

#include "platform/dos/call_registers.inc"
#include "platform/dos/dos_numbers.h"

        .code16
        .arch   i8086
        .text

# void dos_exec(uint32_t path, const char* command, uint16_t length): runs
# the command interpreter whose path lies at path (its segment in the upper
# half: COMSPEC's value in the environment) with the tail "/C command", and
# comes back when it has ended; a failure to start it goes to the error
# trap, a disk error while its file is looked up too. It gets a copy of our
# environment, blank FCBs, and the critical-error handler TAVRIN started
# with, so that CHKDSK asks the user as DOS always does.
        .globl  dos_exec
dos_exec:
        push    %si
        push    %di
        push    ARGUMENT_WORD_2         # the path's segment
        push    ARGUMENT_WORD_1         # and offset
        # The tail: its length, " /C ", the command and a carriage return.
        mov     $exec_tail_text + 1, %di
        mov     $run_and_return, %si
        movsw
        movsw
        mov     ARGUMENT_WORD_3, %si    # the command
        mov     ARGUMENT_WORD_4, %cx    # its length
        rep movsb
        movb    $'\r', (%di)
        sub     $exec_tail_text + 1, %di
        mov     %di, %ax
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
        lds     %es:DOS_PSP_CRITICAL_ERROR_VECTOR, %dx
        mov     $0x2524, %ax
        call    dos_unchecked
        pop     %dx
        pop     %ds
        push    %cs
        pop     %es
        mov     $exec_parameters, %bx
        # Interpreters of the DOS 3 era may return with any SS:SP and DS, so
        # the stack is ours only once SS:SP are back, kept in the code's
        # segment, and the registers kept are popped from it below.
        mov     %sp, %cs:saved_sp
        mov     $0x4B00, %ax
        int     $0x21
        mov     %cs, %dx
        cli
        mov     %dx, %ss
        mov     %cs:saved_sp, %sp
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
        pop     %di
        pop     %si
        ret

        .section .rodata
run_and_return:
        .ascii  " /C "
run_and_return_end:
.if run_and_return_end - run_and_return - DOS_RUN_AND_RETURN_LENGTH
        .error  "DOS_RUN_AND_RETURN_LENGTH must be the length of \" /C \""
.endif
.if DOS_RUN_AND_RETURN_LENGTH - 4
        .error  "dos_exec copies \" /C \" with two MOVSW: four bytes"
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
        .p2align 1
saved_sp:
        .word   0
