# Files by handle, and the memory blocks that hold a file's contents.
# The rules are in dos_call.h.

#include "platform/dos/dos_numbers.h"

FROM_START = 0
FROM_END = 2
ZEROS_SIZE = 16

        .code16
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
        push    %bx
        push    %si
        push    %di
        mov     %ax, %si
        push    %cx
        push    %dx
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
4:      pop     %di
        pop     %si
        pop     %bx
        retl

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

# Moves the file pointer of file AX: EDX the offset, CL from where (FROM_START
# or FROM_END). Gives where DOS put it in EAX.
seek:
        push    %bx
        mov     %ax, %bx
        mov     %cl, %al
        mov     $0x42, %ah
        pushl   %edx
        pop     %dx
        pop     %cx
        call    dos_or_trap
        push    %dx
        push    %ax
        popl    %eax
        pop     %bx
        ret

# uint32_t file_length(FileHandle file)
        .globl  file_length
file_length:
        xorl    %edx, %edx
        mov     $FROM_END, %cl
        call    seek
        retl

# void file_seek_to(FileHandle file, uint32_t offset): some FAT drivers stop
# a seek at the end of the file, so where DOS put the pointer is checked.
        .globl  file_seek_to
file_seek_to:
        call    seek_to
        retl

seek_to:
        pushl   %edx
        mov     $FROM_START, %cl
        call    seek
        popl    %edx
        cmpl    %edx, %eax
        mov     $DOS_SEEK_ERROR, %ax    # MOV keeps the compare's flags
        jne     fail_with
        ret

# void file_fill_to(FileHandle file, uint32_t offset): the file grows with
# zero bytes up to offset, where the pointer then stands. DOS would leave
# whatever the disk held in such a gap, or stop the pointer at the end.
        .globl  file_fill_to
file_fill_to:
        pushl   %ebx
        pushl   %esi
        mov     %ax, %bx
        pushl   %edx
        xorl    %edx, %edx
        mov     $FROM_END, %cl
        call    seek
        popl    %edx
        movl    %eax, %esi
1:      movl    %edx, %ecx
        subl    %esi, %ecx
        jbe     3f
        cmpl    $ZEROS_SIZE, %ecx
        jbe     2f
        mov     $ZEROS_SIZE, %cx
2:      pushl   %edx
        mov     $zeros, %dx
        call    write_all
        popl    %edx
        movzwl  %cx, %ecx
        addl    %ecx, %esi
        jmp     1b
3:      mov     %bx, %ax
        call    seek_to
        popl    %esi
        popl    %ebx
        retl

# void file_write(FileHandle file, const char* bytes, uint16_t count): at
# the pointer, and committed: a real DOS holds written bytes back and meets
# a failing disk only when it flushes them. From DOS 3.3 on the commit is
# AH=68h; before it, a duplicate of the handle is closed, which those DOS
# versions flush at. (Some DOS kernels flush no duplicate's close while the
# file has another handle open, and the FreeDOS kernel did not until 2004;
# all of them know AH=68h.)
        .globl  file_write
file_write:
        push    %bx
        mov     %ax, %bx
        call    write_all
        mov     $0x68, %ah
        cmpb    $0, dos_commits
        jne     1f
        mov     $0x45, %ah
        call    dos_or_trap
        jmp     file_close_ending       # closes the duplicate, pops our BX
1:      call    dos_or_trap
        pop     %bx
        retl

# uint16_t file_read_far(FileHandle file, uint16_t segment, uint16_t count):
# reads at the pointer into segment:0 until count or the end of the file
# (a read may give fewer bytes than asked before the end); gives how many.
        .globl  file_read_far
file_read_far:
        push    %bx
        push    %di
        push    %ds
        mov     %ax, %bx
        mov     %dx, %ds
        mov     %cx, %di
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
2:      mov     %dx, %ax
        pop     %ds
        pop     %di
        pop     %bx
        retl

# void file_close(FileHandle file)
        .globl  file_close
file_close:
        push    %bx
# The shared ending of file_close and file_write: closes the file AX, pops
# the BX that the routine pushed on entry and returns to the C++.
file_close_ending:
        mov     %ax, %bx
        mov     $0x3E, %ah
        call    dos_or_trap
        pop     %bx
        retl

# uint16_t memory_allocate(uint16_t paragraphs): gives the block's segment.
        .globl  memory_allocate
memory_allocate:
        push    %bx
        mov     %ax, %bx
        mov     $0x48, %ah
        call    dos_or_trap
        pop     %bx
        retl

# void memory_free(uint16_t segment)
        .globl  memory_free
memory_free:
        push    %es
        mov     %ax, %es
        mov     $0x49, %ah
        call    dos_or_trap
        pop     %es
        retl

        .bss
# Zero bytes, never written: the gap's, and the blank FCBs that EXEC passes on.
        .globl  zeros
zeros:
        .fill   ZEROS_SIZE, 1, 0
