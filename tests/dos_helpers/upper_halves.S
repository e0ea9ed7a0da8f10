# HALVES.EXE, a test helper: stays resident and hands back the upper halves
# of EAX, EBX, ECX, EDX, ESI, EDI and EBP changed after every call of the
# video BIOS (INT 10h), the system services (INT 15h), the keyboard (INT 16h)
# and the clock (INT 1Ah), as BIOSes with 32-bit code do; the 16-bit
# registers and the flags the call returned stay as they were. The letter of
# its tail:
#   B   those BIOS calls only. A DOS that calls them on its way hands the
#       changed halves on to its own callers, being 16-bit code itself.
#   D   INT 21h as well, as a resident program with 386 code may; the calls
#       that never return (AH=00h, 31h, 4Ch) are passed on untouched.

# What the upper halves become.
SPOILT = 0xA55A

        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        # DS = ES = the PSP: the tail's first letter, upper case.
        movb    0x82, %al
        and     $0xDF, %al
        push    %cs
        pop     %ds
        mov     %al, mode
        mov     $hooks, %si
1:      lodsb                           # the vector, 0 at the end
        test    %al, %al
        jz      3f
        mov     %al, %bl
        lodsw                           # the hook
        cmp     $0x21, %bl
        jne     2f
        cmpb    $'D', mode
        je      2f
        add     $4, %si
        jmp     1b
2:      mov     %ax, %dx
        mov     %bl, %al
        mov     $0x35, %ah
        int     $0x21
        mov     %bx, (%si)              # the vector it had
        mov     %es, 2(%si)
        add     $4, %si
        mov     $0x25, %ah
        int     $0x21
        jmp     1b
        # Resident: the PSP and the image.
3:      mov     $image_end + 15, %dx
        shr     $4, %dx
        add     $16, %dx
        mov     $0x3100, %ax
        int     $0x21

# Each hook calls the handler it replaced, then spoils the halves; the flags
# that handler returned go back with RETF 2.
.macro  HOOK name, old
\name:  pushf
        lcall   *%cs:\old
        jmp     spoil
.endm

        HOOK    hook10, old10
        HOOK    hook15, old15
        HOOK    hook16, old16
        HOOK    hook1a, old1a

hook21: cmp     $0x00, %ah
        je      1f
        cmp     $0x31, %ah
        je      1f
        cmp     $0x4C, %ah
        je      1f
        pushf
        lcall   *%cs:old21
        jmp     spoil
1:      ljmp    *%cs:old21

.macro  SPOIL register, low
        rorl    $16, %\register
        mov     $SPOILT, %\low
        rorl    $16, %\register
.endm

spoil:  pushf
        SPOIL   eax, ax
        SPOIL   ebx, bx
        SPOIL   ecx, cx
        SPOIL   edx, dx
        SPOIL   esi, si
        SPOIL   edi, di
        SPOIL   ebp, bp
        popf
        lret    $2

        .data
mode:   .byte   0
# The vectors hooked: the number, the hook, and room for what it was.
hooks:  .byte   0x10
        .word   hook10
old10:  .word   0, 0
        .byte   0x15
        .word   hook15
old15:  .word   0, 0
        .byte   0x16
        .word   hook16
old16:  .word   0, 0
        .byte   0x1A
        .word   hook1a
old1a:  .word   0, 0
        .byte   0x21
        .word   hook21
old21:  .word   0, 0
        .byte   0
