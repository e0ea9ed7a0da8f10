# DOS's date. The rules are in dos_call.h.

        .code16
        .arch   i8086
        .text

# int dos_day_of_week(): the day of the week of DOS's date, 0 = Sunday.
        .globl  dos_day_of_week
dos_day_of_week:
        mov     $0x2A, %ah
        call    dos_unchecked
        mov     %al, %bl
        xor     %bh, %bh
        ret
