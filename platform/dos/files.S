# Files by handle. The rules are in dos_call.h.

#include "platform/dos/dos_numbers.h"

FROM_START = 0
FROM_END = 2

        .code16
        .arch   i8086
        .text

# FileHandle file_open_or_create(const char* path, const char* bytes,
# uint16_t count): opened for reading and writing, and not inherited by the
# programs TAVRIN starts (bit 7, from DOS 3.0), since a flush of its writes
# under a child's critical-error handler would ask at boot. A missing file
# is first made whole under a temporary name, the path with $$$ for its
# extension, and renamed once its bytes are on the disk: DOS would start a
# settings file found with less as a program. A leftover temporary file of
# a run cut short is cut and made anew.
        .globl  file_open_or_create
file_open_or_create:
        push    %si
        push    %di
        mov     %bx, %si
        push    %dx                     # the count
        push    %cx                     # the bytes
        call    open_path
        jnc     3f
        mov     $temporary_path, %di
        push    %si
1:      lodsb
        stosb
        test    %al, %al
        jnz     1b
        pop     %si
        sub     $1 + DOS_EXTENSION_LENGTH, %di
        mov     $'$', %al
.rept   DOS_EXTENSION_LENGTH
        stosb
.endr
        mov     $temporary_path, %dx
        mov     $0x3C, %ah
        xor     %cx, %cx
        call    dos_or_trap
        mov     %ax, %bx
        pop     %dx
        pop     %cx
        call    write_all
        mov     $0x3E, %ah              # the close puts the bytes on the disk
        call    dos_or_trap
        mov     $temporary_path, %dx
        mov     %si, %di
        mov     $0x56, %ah
        call    dos_or_trap
        call    open_path
        jnc     4f
        jmp     dos_check               # the carry, on into the trap
3:      add     $4, %sp
4:      mov     %ax, %bx
        pop     %di
        pop     %si
        ret

# Opens the path at SI as file_open_or_create does: AX the handle, or the
# carry set when DOS finds no file of that name. A "not found" after a
# critical error that DOS 3.0 had answered with Ignore says nothing of the
# file: it goes to the error trap, not on to creating one on that disk.
open_path:
        mov     %si, %dx
        mov     $0x3D82, %ax
        call    dos_unchecked
        jnc     dos_check               # opened: dos_check with the carry clear
        cmp     $DOS_FILE_NOT_FOUND, %ax
        jne     1f                      # ZF clear, carried to 1: any other error
        cmpb    $0, %cs:critical_error_code
        # Here ZF, from either compare, is set for "not found" after no
        # critical error; STC keeps it, and dos_check takes the carry to the
        # trap in every other case.
1:      stc
        jne     dos_check
        ret

# Moves the file pointer of file BX to CX:DX from AL (FROM_START or
# FROM_END); gives where DOS put it in DX:AX.
seek:
        mov     $0x42, %ah
        jmp     dos_or_trap

# uint32_t file_length(FileHandle file)
        .globl  file_length
file_length:
        xor     %cx, %cx
        xor     %dx, %dx
        mov     $FROM_END, %al
        call    seek
        mov     %ax, %bx
        mov     %dx, %cx
        ret

# void file_seek_to(FileHandle file, uint32_t offset): some FAT drivers stop
# a seek at the end of the file, so where DOS put the pointer is checked.
        .globl  file_seek_to
file_seek_to:
        xchg    %cx, %dx
# The same for file BX and the offset CX:DX.
seek_to:
        push    %cx
        push    %dx
        mov     $FROM_START, %al
        call    seek
        pop     %bp
        cmp     %bp, %ax
        pop     %bp
        jne     1f
        cmp     %bp, %dx
        je      2f
1:      mov     $DOS_SEEK_ERROR, %ax
        jmp     fail_with
2:      ret

# void file_fill_to(FileHandle file, uint32_t offset): the file grows with
# zero bytes up to offset, where the pointer then stands. DOS would leave
# whatever the disk held in such a gap, or stop the pointer at the end.
        .globl  file_fill_to
file_fill_to:
        push    %si
        push    %di
        push    %dx
        push    %cx
        mov     %cx, %si
        mov     %dx, %di
        xor     %cx, %cx
        xor     %dx, %dx
        mov     $FROM_END, %al
        call    seek
        # DI:SI, the bytes to go: none when the file reaches offset already.
        sub     %ax, %si
        sbb     %dx, %di
        jb      3f
1:      mov     $zeros_size, %cx
        test    %di, %di
        jnz     2f
        cmp     %cx, %si
        jae     2f
        mov     %si, %cx
2:      jcxz    3f
        mov     $zeros, %dx
        call    write_all
        sub     %cx, %si
        sbb     $0, %di
        jmp     1b
3:      pop     %dx
        pop     %cx
        call    seek_to
        pop     %di
        pop     %si
        ret

# void file_write(FileHandle file, const char* bytes, uint16_t count): at
# the pointer, and committed: a real DOS holds written bytes back and meets
# a failing disk only when it flushes them. From DOS 3.3 on the commit is
# AH=68h; before it, a duplicate of the handle is closed, which those DOS
# versions flush at. (Some DOS kernels flush no duplicate's close while the
# file has another handle open, and the FreeDOS kernel did not until 2004;
# all of them know AH=68h.)
        .globl  file_write
file_write:
        xchg    %cx, %dx
        call    write_all
        mov     $0x68, %ah
        cmpb    $0, dos_commits
        jne     1f
        mov     $0x45, %ah
        call    dos_or_trap
        mov     %ax, %bx
        mov     $0x3E, %ah
1:      jmp     dos_or_trap

# uint16_t file_read_far(FileHandle file, uint16_t segment, uint16_t count):
# reads at the pointer into segment:0 until count or the end of the file
# (a read may give fewer bytes than asked before the end); gives how many.
        .globl  file_read_far
file_read_far:
        push    %di
        push    %ds
        mov     %dx, %di
        mov     %cx, %ds
        xor     %dx, %dx
1:      mov     %di, %cx
        sub     %dx, %cx
        jz      2f
        mov     $0x3F, %ah
        call    dos_or_trap
        test    %ax, %ax
        jz      2f
        add     %ax, %dx
        jmp     1b
2:      pop     %ds
        mov     %dx, %bx
        pop     %di
        ret

# void file_close(FileHandle file)
        .globl  file_close
file_close:
        mov     $0x3E, %ah
        jmp     dos_or_trap
