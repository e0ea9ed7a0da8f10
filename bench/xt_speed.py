"""How long TAVRIN works on DOSBox-X's 8086 at the speed of a 4.77 MHz IBM
PC/XT, its exit pause left out, timed inside the machine by the BIOS's
tick count and the timer chip's count within the tick."""

import math
import statistics

from machines import dosbox_x
from machines.contract import BATCH_STARTED
from tavrin_files import with_settings

# DOSBox-X's own "Emulate CPU speed" menu sets 240 cycles for its "8088 XT
# 4.77MHz" entry: a cycle is one instruction on its normal core, and an
# 8088 at 4.77 MHz runs about 240 000 of them a second.
XT_CYCLES = 240

# TIMES.COM appends to TIMES.TXT, as 16 hexadecimal digits and a line end,
# the BIOS's tick count (high word, low word), then the timer's status byte
# and count, latched at once by the 8254's read-back command. The timer
# counts down by two from 65536 twice a tick (mode 3), with its output high
# in the first half; the BIOS counts a tick as the output rises. A small
# .COM program of 8086 code, so that it runs on the 8086 and loads in no
# time; its source:
#     xor ax,ax / mov es,ax / cli
#     mov al,0C2h / out 43h,al                 ; read-back: status and count of timer 0
#     in al,40h / mov ah,al                    ; status
#     in al,40h / mov cl,al / in al,40h / mov ch,al   ; count
#     mov bx,es:[46Ch] / mov dx,es:[46Eh] / sti
#     push cs / pop es / mov di,line / cld
#     push cx / push ax / push bx / mov bx,dx / call hex
#     pop bx / call hex / pop bx / call hex / pop bx / call hex
#     mov dx,name / mov ax,3D01h / int 21h / jnc opened   ; open for writing,
#     mov ah,3Ch / xor cx,cx / int 21h / jc done           ; or create
#     opened: mov bx,ax / mov ax,4202h / xor cx,cx / xor dx,dx / int 21h
#     mov ah,40h / mov cx,18 / mov dx,line / int 21h / mov ah,3Eh / int 21h
#     done: mov ax,4C00h / int 21h
#     hex: mov cx,4 / digit: push cx / mov cl,4 / rol bx,cl / mov al,bl
#     and al,0Fh / add al,90h / daa / adc al,40h / daa / stosb / pop cx
#     loop digit / ret
#     line: db "0000000000000000",13,10 / name: db "TIMES.TXT",0
TIMES_COM = bytes.fromhex(
    "31c08ec0fa" "b0c2e643" "e44088c4" "e44088c1e44088c5"
    "268b1e6c04268b166e04fb" "0e07bf8101fc"
    "51505389d3e83c00" "5be838005be834005be83000"
    "ba9301b8013dcd217308" "b43c31c9cd217219"
    "89c3b8024231c931d2cd21" "b440b91200ba8101cd21b43ecd21"
    "b8004ccd21"
    "b90400" "51b104d3c388d8240f0490" "27144027aa59e2edc3") + (
    b"0000000000000000\r\n" + b"TIMES.TXT\0")
TIMES_FILE = "TIMES.TXT"
TIMER_COUNTS_PER_HALF = 65536
OUTPUT_HIGH = 0x80

# A CHKDSK that does nothing: INT 20h.
NULL_CHKDSK_COM = b"\xCD\x20"

# The exit pause waits until the tick count has moved on 29 times; it ends
# as the 29th tick comes.
PAUSE_TICKS = 29
# Runs of each kind, their starts spread over a tick by readings between
# them: READINGS_PER_STEP more before each run than before the last.
RUNS = 8
READINGS_PER_STEP = 2


def time_of(line):
    """A reading as ticks and the fraction of the tick gone."""
    ticks, status, count = int(line[:8], 16), int(line[8:10], 16), int(line[12:], 16)
    count = count or TIMER_COUNTS_PER_HALF
    gone = (TIMER_COUNTS_PER_HALF - count) / 2
    if not status & OUTPUT_HIGH:
        gone += TIMER_COUNTS_PER_HALF / 2
    return ticks + gone / TIMER_COUNTS_PER_HALF


def batch(run_line, before_run=None):
    """The batch lines: RUNS runs of run_line, each between two readings and
    after a few readings more than the run before it."""
    lines = []
    for run in range(RUNS):
        if before_run:
            lines.append(before_run)
        lines += ["TIMES"] * (1 + run * READINGS_PER_STEP)
        lines += [run_line, "TIMES"]
    return lines


def session(files, lines, day):
    """The readings of one session on DOSBox-X's 8086. A session whose emulator failed before
    its batch began is run once more, as in the tests; one whose batch had
    begun is never run again."""
    after, _ = dosbox_x.session("8086", "vgaonly", files, lines, day=day, cycles=XT_CYCLES)
    after.pop(BATCH_STARTED, None)
    return [time_of(line.decode()) for line in after[TIMES_FILE].split()]


def runs_of(times):
    """Each run's readings before and after it, and the cost of a reading:
    the median gap between the readings in a row before the runs."""
    spans, gaps, at = [], [], 0
    for run in range(RUNS):
        before = times[at:at + 1 + run * READINGS_PER_STEP]
        gaps += [b - a for a, b in zip(before, before[1:])]
        at += len(before)
        spans.append((times[at - 1], times[at]))
        at += 1
    return spans, statistics.median(gaps)


def pause_start(spans):
    """Where in its tick each run's pause began. The work before the pause
    takes the same instructions in every run, so one time w from the
    reading before a run to its pause fits all: the pause began in tick
    (tick after the pause) - 29, so start + w lies in that tick. The w that
    the most runs agree with (all, when the emulator counts alike), the
    middle of their range."""
    bounds = []
    for start, end in spans:
        tick = math.floor(end) - PAUSE_TICKS
        bounds.append((tick - start, tick + 1 - start))
    edges = sorted({edge for bound in bounds for edge in bound})
    best, best_range = -1, (0.0, 0.0)
    for low, high in zip(edges, edges[1:]):
        middle = (low + high) / 2
        agree = sum(1 for a, b in bounds if a <= middle < b)
        if agree > best:
            best, best_range = agree, (low, high)
        elif agree == best and low == best_range[1]:
            best_range = (best_range[0], high)
    return (best_range[0] + best_range[1]) / 2, best


def work_without_pause(spans, cost, paused):
    """Each run's ticks between its two readings, less one reading and, for a
    paused run, less the pause: from its start in its tick to the 29th tick."""
    if not paused:
        return [end - start - cost for start, end in spans], None
    before, agree = pause_start(spans)
    works = []
    for start, end in spans:
        began = start + before
        pause = math.floor(began) + PAUSE_TICKS - began
        works.append(end - start - pause - cost)
    return works, agree


def measure(program, kind, day=4):
    """The median, least and most ticks of TAVRIN's own work in a run of one
    kind, and how many runs agreed on where the pause began (None for a run
    without one)."""
    not_due = with_settings(program, p200="3", p204=str(day))
    files = {"TIMES.COM": TIMES_COM, "TAVRIN.EXE": not_due}
    if kind == "console":
        lines, paused = batch("TAVRIN"), True
    elif kind == "nul":
        lines, paused = batch("TAVRIN > NUL"), True
    elif kind == "refused":
        lines, paused = batch("TAVRIN 8"), False
    else:
        # Due: the last check 3 days ago, put back before each run.
        files["DUE.EXE"] = with_settings(program, p200="3", p204=str(day - 3))
        files["CHKDSK.COM"] = NULL_CHKDSK_COM
        lines, paused = batch("TAVRIN", before_run="COPY DUE.EXE TAVRIN.EXE > NUL"), True
    times = session(files, lines, day)
    spans, cost = runs_of(times)
    works, agree = work_without_pause(spans, cost, paused)
    return statistics.median(works), min(works), max(works), agree
