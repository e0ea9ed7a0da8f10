# SERMARK.EXE, a test helper: the marks of a batch on a machine whose only
# way out is its first serial port, which the emulator writes to a file of
# the host's. Writes one line there: its command tail, then what the DOS
# and the CPU say, each after a blank, in decimal:
#   the day of the week (0 Sunday), the year, the month and the day of the
#   month, as INT 21h AH=2Ah gives them;
#   a byte of 1 shifted left by 33: 0 on the 8086 and 8088, which shift by
#   the whole count, 2 on the 80186 and later, which take it modulo 32.
# Sends each byte once the port's transmitter is empty, or after 65536 looks
# at it, so that a port that never empties cannot stop the batch.

COM1 = 0x3F8
LINE_STATUS = COM1 + 5
TRANSMITTER_EMPTY = 0x20
GET_DATE = 0x2A
SHIFT_BEYOND_THE_8086 = 33
FIELDS = 5
BLANK = 0x20
LINE_FEED = 0x0A
DIGIT_ZERO = 0x30

        .code16
        .arch   i8086
        .section .text.start, "ax"
        .globl  _start
_start:
        # DS = the PSP. The fields go onto the stack, the last first.
        mov     $1, %bl
        mov     $SHIFT_BEYOND_THE_8086, %cl
        shl     %cl, %bl
        xor     %bh, %bh
        push    %bx
        mov     $GET_DATE, %ah
        int     $0x21
        xor     %bh, %bh
        mov     %dl, %bl
        push    %bx                     # the day of the month
        mov     %dh, %bl
        push    %bx                     # the month
        push    %cx                     # the year
        xor     %ah, %ah
        push    %ax                     # the day of the week
        mov     $0x81, %si
        mov     0x80, %cl
        xor     %ch, %ch
        jcxz    2f
1:      lodsb
        call    send
        loop    1b
2:      mov     $FIELDS, %di
3:      pop     %ax
        call    number
        dec     %di
        jnz     3b
        mov     $LINE_FEED, %al
        call    send
        mov     $0x4C00, %ax
        int     $0x21

# A blank and AX in decimal. Changes AX, BX, CX and DX.
number: push    %ax
        mov     $BLANK, %al
        call    send
        pop     %ax
        xor     %cx, %cx
        mov     $10, %bx
1:      xor     %dx, %dx
        div     %bx
        push    %dx
        inc     %cx
        test    %ax, %ax
        jnz     1b
2:      pop     %ax
        add     $DIGIT_ZERO, %al
        call    send
        loop    2b
        ret

# Sends AL. Changes AX, BX and DX.
send:   mov     %al, %ah
        mov     $LINE_STATUS, %dx
        xor     %bx, %bx
1:      in      %dx, %al
        test    $TRANSMITTER_EMPTY, %al
        jnz     2f
        dec     %bx
        jnz     1b
2:      mov     %ah, %al
        mov     $COM1, %dx
        out     %al, %dx
        ret
