# The console: the screen through the video BIOS, which can show colour,
# when standard output is the console itself; plain bytes through DOS when it
# is redirected to a file or another device. The rules are in dos_call.h.

#include "platform/dos/dos_numbers.h"

IS_DEVICE_AND_CONSOLE_OUTPUT = DOS_DEVICE_INFO_DEVICE | DOS_DEVICE_INFO_CONSOLE_OUTPUT
UNKNOWN = 0
SCREEN = 1
REDIRECTED = 2
# The attribute of text that nobody coloured.
PLAIN_ATTRIBUTE = 0x07

        .code16
        .arch   i8086
        .text

# ZF set when the output is the screen, for the caller's jump; AL changed.
# Asked of DOS the first time: the screen is a device that is the console's
# output.
output_is_screen:
        mov     output, %al
        cmp     $UNKNOWN, %al
        jne     2f
        push    %bx
        push    %dx
        mov     $0x4400, %ax
        mov     $DOS_STANDARD_OUTPUT, %bx
        call    dos_unchecked
        mov     $REDIRECTED, %al
        jc      1f
        and     $IS_DEVICE_AND_CONSOLE_OUTPUT, %dl
        cmp     $IS_DEVICE_AND_CONSOLE_OUTPUT, %dl
        jne     1f
        mov     $SCREEN, %al
1:      mov     %al, output
        mov     $BIOS_DATA_SEGMENT, %bx
        mov     %bx, %es
        mov     %es:BIOS_ACTIVE_PAGE, %bl
        mov     %bl, page
        push    %cs
        pop     %es
        pop     %dx
        pop     %bx
2:      cmp     $SCREEN, %al
        ret

# One character on the screen, AL. Teletype output keeps a cell's
# attribute: once a colour is set, the character is first written with it,
# then teletype moves on. LF and CR only move the cursor; the texts written
# in colour hold no other control character.
screen_character:
        push    %bx
        push    %cx
        mov     page, %bh
        cmpb    $0, attribute_set
        je      1f
        cmp     $0x0A, %al
        je      1f
        cmp     $0x0D, %al
        je      1f
        push    %ax
        mov     attribute, %bl
        mov     $1, %cx
        mov     $0x09, %ah
        call    bios
        pop     %ax
1:      mov     $0x0E, %ah
        call    bios
        pop     %cx
        pop     %bx
        ret

# Writes CX bytes at DX at the console's position.
write_text:
        push    %si
        mov     %dx, %si
        call    output_is_screen
        jne     3f
        jcxz    2f
1:      lodsb
        call    screen_character
        loop    1b
2:      pop     %si
        ret
3:      mov     $DOS_STANDARD_OUTPUT, %bx
        call    write_all
        # The column is counted here: DOS tells no position for a file.
        jcxz    2b
4:      lodsb
        incw    column
        cmp     $'\r', %al
        je      5f
        cmp     $'\n', %al
        jne     6f
5:      movw    $0, column
6:      loop    4b
        jmp     2b

# void console_write(const char* text, uint16_t length)
        .globl  console_write
console_write:
        mov     %bx, %dx
        jmp     write_text

# void console_end_line()
        .globl  console_end_line
console_end_line:
        mov     $line_end, %dx
        mov     $2, %cx
        jmp     write_text

# int console_column(): counted from 1.
        .globl  console_column
console_column:
        call    output_is_screen
        mov     column, %bx
        jne     1f
        mov     $BIOS_DATA_SEGMENT, %ax
        mov     %ax, %es
        mov     page, %bl
        xor     %bh, %bh
        add     %bx, %bx                # a column and a row for each page
        mov     %es:BIOS_CURSOR_POSITIONS(%bx), %bl
        xor     %bh, %bh
        push    %cs
        pop     %es
1:      inc     %bx
        ret

# void console_set_colour(uint8_t foreground, uint8_t background): 0 to 15,
# or KEEP_BACKGROUND for the one in force, which before the first change is
# the one under the cursor.
        .globl  console_set_colour
console_set_colour:
        mov     %bl, %al
        and     $0x0F, %al
        mov     %cl, %dl
        cmp     $KEEP_BACKGROUND, %dl
        jne     2f
        mov     attribute, %dl
        cmpb    $0, attribute_set
        jne     1f
        push    %ax
        mov     $PLAIN_ATTRIBUTE, %dl
        call    output_is_screen
        jne     3f
        mov     page, %bh
        mov     $0x08, %ah
        call    bios
        mov     %ah, %dl
3:      pop     %ax
1:      mov     $4, %cl
        shr     %cl, %dl
2:      mov     $4, %cl
        shl     %cl, %dl
        or      %dl, %al
        mov     %al, attribute
        movb    $1, attribute_set
        ret

        .section .rodata
line_end:
        .ascii  "\r\n"

        .bss
output:
        .byte   0
page:
        .byte   0
attribute_set:
        .byte   0
attribute:
        .byte   0
column:
        .word   0
