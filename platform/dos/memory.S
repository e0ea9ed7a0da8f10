# The memory blocks that hold a file's contents. The rules are in dos_call.h.

        .code16
        .arch   i8086
        .text

# uint16_t memory_allocate(uint16_t paragraphs): gives the block's segment.
        .globl  memory_allocate
memory_allocate:
        mov     $0x48, %ah
        call    dos_or_trap
        mov     %ax, %bx
        ret

# void memory_free(uint16_t segment)
        .globl  memory_free
memory_free:
        mov     %bx, %es
        mov     $0x49, %ah
        call    dos_or_trap
        push    %cs
        pop     %es
        ret
