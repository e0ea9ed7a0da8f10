# FAKEDOS.EXE, a test helper: stays resident hooking INT 21h, so that the
# programs after it meet what DOSBox cannot show. The letters of its tail:
#   1   DOS 1 to the program started as ...TAVRIN.EXE: AH=30h is unknown
#       (AL = 0), and so is its first AH=4Ch, which returns to it as DOS 1
#       returns from a function it lacks (AL = 0); only the first, so that
#       a program that runs on past it still ends
#   2   DOS 2.11: AH=30h reports 2.11, and AH=62h is unknown (AL = 0)
#   P   no program path behind the environment: at the first call of a
#       program started as ...TAVRIN.EXE, the count and the path behind its
#       environment strings are erased
#   B   a bare name as that program's path: TAVRIN.EXE without a directory
#   C   a critical error at the next write to a file (handle 5 and up),
#       raised as DOS raises it: INT 24h is called, and then the write fails
#       (Fail: carry set, error 83), returns as if written (Ignore), is
#       raised again (Retry, three times at most) or ends the program (Abort)
#   N   a critical error at the next open of a file, "drive not ready",
#       raised as C is; then the open fails: with error 83 after Fail, and
#       with "file not found" after Ignore, which is all DOS 3.0 can say
#   W   every write to standard output fails with error 29, "write fault"
#   ?   not resident: writes what the resident copy saw to C:\FAKEDOS.TXT:
#       a W for each write it failed, and a digit for each answer to INT 24h
#       (0 Ignore, 1 Retry, 2 Abort, 3 Fail)

DOS2 = 1
NO_PATH = 2
BARE_NAME = 4
CRITICAL = 8
WRITES_FAIL = 16
OPEN_CRITICAL = 32
DOS1 = 64
QUERY = 0xFAD0
ANSWER = 0x052F
WRITE_FAULT = 29
FAIL_ON_INT24 = 83
LOG_SIZE = 64
# INT 24h for a disk error while writing data, Fail, Retry and Ignore allowed
# (DOS 3.1 and later); DOS 3.0 tells only the write and the area.
WRITE_ERROR_ALLOWING_ALL = 0x3F
WRITE_ERROR_OF_DOS_3_0 = 0x07
WRITE_PROTECTED = 0
NOT_READY = 2
FILE_NOT_FOUND = 2
# INT 24h for a disk error while reading the directory.
READ_ERROR_IN_DIRECTORY = 0x04
DRIVE_C = 2

        .code16
        .arch   i8086
        .section .text.start, "ax"
        .globl  _start
_start:
        # DS = ES = the PSP. The letters of the tail.
        mov     $0x81, %si
        mov     0x80, %cl
        xor     %ch, %ch
        xor     %bx, %bx                # BL: the mode, BH: a query
1:      jcxz    3f
        lodsb
        dec     %cx
        and     $0xDF, %al              # upper case; '1', '2' and '?' become 11h, 12h and 1Fh
        mov     $letters, %di
        push    %cx
        mov     $letters_end - letters, %cx
        push    %es
        push    %cs
        pop     %es
        repne scasb
        pop     %es
        jne     2f
        mov     %cs:letters_end - letters - 1(%di), %al
        or      %al, %bl
2:      pop     %cx
        jmp     1b
3:      push    %cs
        pop     %ds
        test    $0x80, %bl
        jnz     query
        mov     %bl, mode
        # DOS 3.0 tells no allowed answers to INT 24h.
        mov     $0x30, %ah
        int     $0x21
        xchg    %al, %ah
        cmp     $0x030A, %ax
        jae     1f
        movb    $WRITE_ERROR_OF_DOS_3_0, critical_flags
        # Hook INT 21h, keeping the vector of whoever had it.
1:
        mov     $0x3521, %ax
        int     $0x21
        mov     %bx, old_int21
        mov     %es, old_int21 + 2
        mov     $0x2521, %ax
        mov     $hook, %dx
        int     $0x21
        # Resident: the PSP and the image.
        mov     $image_end + 15, %dx
        mov     $4, %cl
        shr     %cl, %dx
        add     $16, %dx
        mov     $0x3100, %ax
        int     $0x21

# Copies the resident copy's log to C:\FAKEDOS.TXT.
query:  mov     $QUERY, %ax
        int     $0x21
        cmp     $ANSWER, %ax
        jne     4f                      # nobody answered: not resident
        push    %es
        push    %bx
        push    %cx
        mov     $0x3C00, %ax
        xor     %cx, %cx
        mov     $log_name, %dx
        int     $0x21
        mov     %ax, %bx
        pop     %cx
        pop     %dx
        pop     %ds
        mov     $0x40, %ah
        int     $0x21
        mov     $0x3E, %ah
        int     $0x21
4:      mov     $0x4C00, %ax
        int     $0x21

# The INT 21h hook.
hook:   cmp     $QUERY, %ax
        jne     1f
        push    %cs
        pop     %es
        mov     $ANSWER, %ax
        mov     $log, %bx
        mov     %cs:log_length, %cl
        xor     %ch, %ch
        iret
1:      cmp     $0x30, %ah
        je      version
        cmp     $0x62, %ah
        je      get_psp
        cmp     $0x40, %ah
        je      write
        cmp     $0x3D, %ah
        je      open
        cmp     $0x4C, %ah
        je      exit
chain:  ljmp    *%cs:old_int21

open:   testb   $OPEN_CRITICAL, %cs:mode
        jz      chain
        andb    $~OPEN_CRITICAL, %cs:mode    # once
        push    %di
        mov     $NOT_READY, %di
        mov     %cs:critical_flags, %ah
        and     $~0x07, %ah
        or      $READ_ERROR_IN_DIRECTORY, %ah
        call    raise_critical
        pop     %di
        cmp     $3, %al
        mov     $FAIL_ON_INT24, %ax
        je      set_carry
        mov     $FILE_NOT_FOUND, %ax
        jmp     set_carry

version:
        testb   $DOS2, %cs:mode
        jz      1f
        mov     $0x0B02, %ax            # 2.11
        iret
1:      testb   $DOS1, %cs:mode
        jz      2f
        call    from_tavrin
        jne     chain
        xor     %al, %al                # DOS 1 has no such function
        iret
2:      testb   $NO_PATH | BARE_NAME, %cs:mode
        jz      chain
        call    spoil_path
        jmp     chain

exit:   testb   $DOS1, %cs:mode
        jz      chain
        cmpb    $0, %cs:exit_refused
        jne     chain
        call    from_tavrin
        jne     chain
        incb    %cs:exit_refused
        xor     %al, %al                # nor this one
        iret

get_psp:
        testb   $DOS2, %cs:mode
        jz      chain
        xor     %al, %al                # DOS 2 has no such function
        iret

write:  testb   $WRITES_FAIL, %cs:mode
        jz      1f
        cmp     $1, %bx
        jne     1f
        mov     $'W', %al
        call    note
        mov     $WRITE_FAULT, %ax
        jmp     set_carry
1:      testb   $CRITICAL, %cs:mode
        jz      chain
        cmp     $5, %bx
        jb      chain
        andb    $~CRITICAL, %cs:mode    # once
        push    %ax
        mov     $3, %ah                 # tries left for Retry
        mov     %ah, %cs:retries
2:      push    %di
        mov     $WRITE_PROTECTED, %di
        mov     %cs:critical_flags, %ah
        call    raise_critical
        pop     %di
        cmp     $1, %al
        jne     3f
        decb    %cs:retries
        jnz     2b
        mov     $3, %al                 # retried enough: fail
3:      cmp     $2, %al
        jne     4f
        mov     $0x4C00, %ax            # Abort ends the program
        jmp     chain
4:      cmp     $3, %al
        pop     %ax
        je      5f
        mov     %cx, %ax                # Ignore: as if written
        jmp     clear_carry
5:      mov     $FAIL_ON_INT24, %ax
        jmp     set_carry

set_carry:
        push    %bp
        mov     %sp, %bp
        orb     $1, 6(%bp)
        pop     %bp
        iret
clear_carry:
        push    %bp
        mov     %sp, %bp
        andb    $0xFE, 6(%bp)
        pop     %bp
        iret

# INT 24h for drive C:, with DI the error and AH the flags, as DOS raises
# it; gives the answer in AL, which the log notes.
raise_critical:
        mov     $DRIVE_C, %al
        int     $0x24
        push    %ax
        add     $'0', %al
        call    note
        pop     %ax
        ret

# Appends AL to the log.
note:   push    %bx
        mov     %cs:log_length, %bl
        xor     %bh, %bh
        cmp     $LOG_SIZE, %bx
        jae     1f
        mov     %al, %cs:log(%bx)
        incb    %cs:log_length
1:      pop     %bx
        ret

# ZF set when the caller is the program started as ...TAVRIN.EXE; keeps
# every register.
from_tavrin:
        push    %ax
        push    %bx
        push    %cx
        push    %si
        push    %di
        push    %ds
        push    %es
        call    find_caller_path
        pop     %es
        pop     %ds
        pop     %di
        pop     %si
        pop     %cx
        pop     %bx
        pop     %ax
        ret

# At a call of the program started as ...TAVRIN.EXE, once: its program path
# erased (NO_PATH) or made the bare name TAVRIN.EXE (BARE_NAME).
spoil_path:
        push    %ax
        push    %bx
        push    %cx
        push    %si
        push    %di
        push    %ds
        push    %es
        call    find_caller_path
        jne     6f
        testb   $NO_PATH, %cs:mode
        jz      4f
        movw    $0, (%si)               # no string counted, and no path
        movb    $0, (%di)
        jmp     5f
4:      push    %ds                     # the bare name over the path
        pop     %es
        push    %cs
        pop     %ds
        mov     $bare_name, %si
        mov     $11, %cx
        rep movsb
5:      andb    $~(NO_PATH | BARE_NAME), %cs:mode
6:      pop     %es
        pop     %ds
        pop     %di
        pop     %si
        pop     %cx
        pop     %bx
        pop     %ax
        ret

# The path behind the caller's environment: DS:SI on the string count, DS:DI
# on the path, and ZF set when it ends in TAVRIN.EXE. Changes AX, BX, CX,
# SI, DI, DS and ES.
find_caller_path:
        mov     $0x62, %ah              # the caller's PSP, from DOS itself
        pushf
        lcall   *%cs:old_int21
        mov     %bx, %ds
        mov     0x2C, %ds               # its environment
        xor     %si, %si
1:      lodsb                           # the two NULs that end the strings
        test    %al, %al
        jnz     1b
        cmpb    $0, (%si)
        jne     1b
        inc     %si                     # the count
        lea     2(%si), %di             # the path
        mov     %di, %bx
2:      cmpb    $0, (%bx)               # its end
        je      3f
        inc     %bx
        jmp     2b
3:      sub     $10, %bx                # does it end in TAVRIN.EXE?
        cmp     %di, %bx
        jb      4f                      # shorter, and ZF clear
        push    %si
        push    %di
        mov     %bx, %si
        push    %cs
        pop     %es
        mov     $bare_name, %di
        mov     $10, %cx
        repe cmpsb
        pop     %di
        pop     %si
4:      ret

        .section .rodata
letters:
        .byte   '1' & 0xDF, '2' & 0xDF, 'P', 'B', 'C', 'N', 'W', '?' & 0xDF
letters_end:
        .byte   DOS1, DOS2, NO_PATH, BARE_NAME, CRITICAL, OPEN_CRITICAL, WRITES_FAIL, 0x80
bare_name:
        .asciz  "TAVRIN.EXE"
log_name:
        .asciz  "C:\\FAKEDOS.TXT"

        .data
mode:   .byte   0
critical_flags:
        .byte   WRITE_ERROR_ALLOWING_ALL
retries:
        .byte   0
exit_refused:
        .byte   0
log_length:
        .byte   0
log:    .fill   LOG_SIZE, 1, 0
        .balign 4
old_int21:
        .word   0, 0
