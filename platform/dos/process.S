# The PSP and the environment block: the command tail, the environment's
# place and size, texts copied out of it; the end of the program.
# The rules are in dos_call.h.

#include "platform/dos/call_registers.inc"
#include "platform/dos/dos_numbers.h"

        .code16
        .arch   i8086
        .text

# uint16_t psp_copy_tail(char* tail): the PSP's command tail into tail,
# which holds DOS_TAIL_LIMIT bytes; gives its length.
        .globl  psp_copy_tail
psp_copy_tail:
        push    %si
        push    %di
        push    %ds
        mov     ARGUMENT_WORD_1, %di
        mov     psp_segment, %ds
        mov     DOS_PSP_TAIL_LENGTH, %cl
        xor     %ch, %ch
        cmp     $DOS_TAIL_LIMIT, %cx
        jbe     1f
        mov     $DOS_TAIL_LIMIT, %cx
1:      mov     %cx, RESULT_WORD
        mov     $DOS_PSP_TAIL, %si
        rep movsb
        pop     %ds
        pop     %di
        pop     %si
        ret

# uint32_t environment_block(): the segment of the program's environment
# block in the lower half, its size in bytes in the upper; 0 when the PSP
# names none.
        .globl  environment_block
environment_block:
        mov     psp_segment, %es
        mov     %es:DOS_PSP_ENVIRONMENT, %bx
        xor     %cx, %cx
        test    %bx, %bx
        jz      1f
        # Its size, from its memory control block, the paragraph before it.
        dec     %bx
        mov     %bx, %es
        inc     %bx
        mov     %es:DOS_MCB_PARAGRAPHS, %cx
        cmp     $DOS_ENVIRONMENT_LIMIT / 16, %cx
        jb      2f
        mov     $DOS_ENVIRONMENT_LIMIT / 16, %cx
2:
.rept   4
        shl     %cx
.endr
1:      push    %cs
        pop     %es
        ret

# uint16_t environment_copy_text(uint32_t from, uint16_t readable, char* text):
# the NUL-ended text at from (its segment in the upper half) into text, which
# holds DOS_PATH_LIMIT bytes, reading no more than the readable bytes that the
# block holds from there on; gives its length, or DOS_PATH_LIMIT when no NUL
# comes within them or within DOS_PATH_LIMIT.
        .globl  environment_copy_text
environment_copy_text:
        push    %si
        push    %di
        push    %ds
        mov     ARGUMENT_WORD_4, %di    # text
        mov     ARGUMENT_WORD_1, %si    # from
        mov     ARGUMENT_WORD_2, %ds
        mov     ARGUMENT_WORD_3, %cx    # readable
        cmp     $DOS_PATH_LIMIT, %cx
        jbe     1f
        mov     $DOS_PATH_LIMIT, %cx
1:      mov     %cx, %dx
        jcxz    3f
2:      lodsb
        stosb
        test    %al, %al
        loopnz  2b
        jnz     3f
        mov     %dx, %bx
        sub     %cx, %bx
        dec     %bx
        jmp     4f
3:      mov     $DOS_PATH_LIMIT, %bx
4:      pop     %ds
        pop     %di
        pop     %si
        ret

# void dos_end_program(uint8_t status): every handle of the PSP's table, as
# DOS gives it, is closed first, while
# TAVRIN's own critical-error handler is in force. DOS would close them after
# putting the shell's handler back, and a disk that fails as DOS flushes
# what was written, after the error trap too, would ask at boot. Whatever
# the closes meet is let go.
        .globl  dos_end_program
dos_end_program:
        mov     %bl, %al
        mov     $DOS_PSP_HANDLES - 1, %bx
1:      push    %ax
        mov     $0x3E, %ah
        call    dos_unchecked
        pop     %ax
        dec     %bx
        jns     1b
        mov     $0x4C, %ah
        jmp     dos_unchecked
