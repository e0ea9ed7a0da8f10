# What the C++ test helpers call: their start-up, DOS with registers in and
# out, and reads of memory outside their own segment, by the calling
# convention of platform/dos/dos_call.h; SI, DI and BP are kept here, and
# DS = ES = SS = CS with the direction flag clear whenever the C++ runs.

#include "platform/dos/program.inc"

# The record of helper.h's Registers: AX, BX, CX, DX.
RECORD_AX = 0
RECORD_BX = 2
RECORD_CX = 4
RECORD_DX = 6

        .code16
        .arch   i8086
        .section .text.start, "ax"
        .globl  _start
_start:
        # DOS starts a program with ES on its PSP; code, data and stack
        # share the image's segment.
        mov     %es, %bx
        enter_own_segment
        call    DosMain
        # DosMain never returns.
        mov     $0x4C01, %ax
        int     $0x21

        .text
# uint16_t dos_call(Registers* record): INT 21h with AX to DX from the
# record, which gets DOS's AX to DX back; gives the carry, 1 or 0.
        .globl  dos_call
dos_call:
        push    %bp
        push    %si
        push    %di
        push    %bx
        call    load_record
        int     $0x21
        cld
        call    store_record
        pop     %ax
        pop     %di
        pop     %si
        pop     %bp
        ret

# uint16_t dos_call_with_es(Registers* record, uint16_t* es): dos_call with
# ES loaded from *es, and DOS's ES stored back there.
        .globl  dos_call_with_es
dos_call_with_es:
        push    %bp
        push    %si
        push    %di
        push    %cx
        push    %bx
        mov     %cx, %si
        mov     (%si), %es
        call    load_record
        int     $0x21
        cld
        push    %bx
        mov     %sp, %bp
        mov     4(%bp), %si             # past BX and the record: the place of ES
        mov     %es, (%si)
        pop     %bx
        push    %cs
        pop     %es
        call    store_record
        pop     %ax
        pop     %cx
        pop     %di
        pop     %si
        pop     %bp
        ret

# AX to DX from the record at BX, which stays on the stack.
load_record:
        mov     %bx, %bp
        mov     RECORD_AX(%bp), %ax
        mov     RECORD_CX(%bp), %cx
        mov     RECORD_DX(%bp), %dx
        mov     RECORD_BX(%bp), %bx
        ret

# DOS's AX to DX into the record whose address the caller pushed last
# before its own call, and BX = the carry, with the flags as DOS left them:
# PUSH, POP and MOV change none.
store_record:
        push    %bx
        mov     %sp, %bp
        mov     4(%bp), %bp             # past BX and the return address
        popw    RECORD_BX(%bp)
        mov     %ax, RECORD_AX(%bp)
        mov     %cx, RECORD_CX(%bp)
        mov     %dx, RECORD_DX(%bp)
        mov     $0, %bx
        adc     $0, %bx
        ret

# uint16_t far_word(uint16_t segment, uint16_t offset)
        .globl  far_word
far_word:
        mov     %bx, %es
        mov     %cx, %bx
        mov     %es:(%bx), %bx
        push    %cs
        pop     %es
        ret

        far_byte_routine

        .bss
        .globl  psp_segment
psp_segment:
        .word   0
