# The BIOS's tick count and the wait between two of its ticks. The rules are
# in dos_call.h.

#include "platform/dos/dos_numbers.h"

        .code16
        .arch   i8086
        .text

# uint32_t clock_ticks(): both halves read with interrupts off, so that the
# timer cannot tick between them.
        .globl  clock_ticks
clock_ticks:
        mov     $BIOS_DATA_SEGMENT, %ax
        mov     %ax, %es
        pushf
        cli
        mov     %es:BIOS_TICK_COUNT, %bx
        mov     %es:BIOS_TICK_COUNT + 2, %cx
        popf
        push    %cs
        pop     %es
        ret

# void clock_idle(): until the next interrupt where halting is safe (see
# start.S); at once elsewhere, where the wait only polls. Interrupts are
# let in either way: a resident's hook may have returned with them off,
# and the tick count moves only with them.
        .globl  clock_idle
clock_idle:
        sti
        cmpb    $0, may_halt
        je      1f
        hlt
1:      ret
