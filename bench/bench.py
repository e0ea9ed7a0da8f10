"""Speed and size of both programs; figures only, no pass or fail. Beside a
DOS figure stands 1.1.0's, the first release of the 8086 program."""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The tests' machines, on the PYTHONPATH that bench/run.sh gives.
import link_maps
import xt_speed
from machines import dosbox, real_dos
from machines.build import built, fresh
from tavrin_files import DATES, with_settings

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
os.environ.setdefault("TAVRIN_DOS_DIR", os.path.join(BUILD, "dos"))
os.environ.setdefault("TAVRIN_DOSBOX_X_MODULES",
                      os.path.join(BUILD, "tests", "dosbox_x", "node_modules"))
# A session of eight paused runs takes some 15 s of emulated time, which at
# the XT's speed is the host's time too.
os.environ.setdefault("TAVRIN_DOSBOX_X_TIMEOUT", "240")
# An MS-DOS 4 floppy of the tester's own, for what TAVRIN and its
# interpreter hold there; none lies beside the repository.
MSDOS_IMAGE = os.environ.get("TAVRIN_MSDOS_IMAGE", "")

rows = []


def hyperfine(commands, runs, warmup=0):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["hyperfine", "-N", "-i", "--output=null", f"--runs={runs}",
                        f"--warmup={warmup}", "--export-json", out.name, *commands],
                       check=True, capture_output=True)
        return [r["median"] for r in json.load(open(out.name))["results"]]


def host(work):
    tavrin = os.path.join(work, "tavrin")
    shutil.copy(os.path.join(BUILD, "tavrin"), tavrin)
    open(os.path.join(work, "TAVRIN.EXE"), "wb").close()

    # Paired: short rounds of both in turn, so that a change in the machine's
    # load falls on both alike; the median of the rounds' ratios.
    rounds = [hyperfine(["/bin/true", f"{tavrin} 8"], runs=400, warmup=50) for _ in range(7)]
    ratios = sorted(refused / true for true, refused in rounds)
    true, refused = sorted(rounds, key=lambda r: r[1] / r[0])[len(rounds) // 2]
    rows.append(("host: refused run / /bin/true, median", "at most 1.10",
                 f"{ratios[len(ratios) // 2]:.3f} ({refused * 1e6:.0f} us / {true * 1e6:.0f} us)"))
    paused, = hyperfine([f"{tavrin} ?"], runs=10)
    rows.append(("host: paused run past 1.5 s, median", "at most 10 ms",
                 f"{(paused - 1.5) * 1e3:.2f} ms"))

    # A due run: the settings file opened, read and closed once, one write per setting.
    with open(os.path.join(work, "TAVRIN.EXE"), "wb") as f:
        f.write(with_settings(p200="3", p204="1"))
    stubs = os.path.join(work, "stubs")
    os.makedirs(stubs, exist_ok=True)
    with open(os.path.join(stubs, "CHKDSK"), "w") as stub:
        stub.write("#!/bin/sh\n")
    os.chmod(os.path.join(stubs, "CHKDSK"), 0o755)
    trace = os.path.join(work, "trace")
    env = dict(os.environ, PATH=stubs + ":" + os.environ["PATH"], TZ="UTC")
    subprocess.run(["strace", "-o", trace, "-E", "LD_PRELOAD=" + dosbox.libfaketime(),
                    "-E", "FAKETIME=@" + DATES[4], tavrin],
                   env=env, check=True, capture_output=True)
    lines = open(trace).read().splitlines()
    opened = [line for line in lines if "TAVRIN.EXE" in line and line.startswith("openat")]
    fd = re.search(r"= (\d+)$", opened[0]).group(1)
    after_open = lines[lines.index(opened[0]) + 1:]
    count = {call: sum(1 for line in after_open if re.match(rf"(?:{call})\({fd}[,)]", line))
             for call in ("read|pread64", "pwrite64", "fdatasync", "close")}
    rows.append(("host: calls on the settings file, due run",
                 "1 open, 1 read, 1 write, 1 sync, 1 close",
                 f"{len(opened)} open, {count['read|pread64']} read, {count['pwrite64']} write, "
                 f"{count['fdatasync']} sync, {count['close']} close"))
    # The refused run writes nothing, so it syncs nothing.
    subprocess.run(["strace", "-f", "-o", trace, tavrin, "8"], env=env, capture_output=True)
    syncs = sum(1 for line in open(trace) if re.search(r"\b(fsync|fdatasync)\(", line))
    rows.append(("host: syncs in a refused run", "none", f"{syncs}"))


def dos():
    size = os.path.getsize(built("TAVRIN.EXE"))
    rows.append(("DOS: size of TAVRIN.EXE", "at most 6656 bytes (1.1.0: 9035)", f"{size} bytes"))
    held, with_interpreter = memory_while_chkdsk(fresh())
    rows.append(("DOS: memory TAVRIN holds while CHKDSK runs",
                 "at most 8704 bytes (1.1.0: 10896)", f"{held} bytes"))
    rows.append(("DOS: the same, DOSBox's interpreter included", "none set (1.1.0: 12080)",
                 f"{with_interpreter} bytes"))
    msdos_chkdsk()


def memory_while_chkdsk(program):
    """What the program holds while CHKDSK runs, alone and with the command
    interpreter it starts. FREEMEM.EXE stands in for CHKDSK: first started
    straight from the batch file, then by TAVRIN through the interpreter."""
    machine = dosbox.DosMachine()
    try:
        os.remove(machine.path("CHKDSK.BAT"))
        machine.put(built("FREEMEM.EXE"), "CHKDSK.EXE")
        machine.write("TAVRIN.EXE", with_settings(program, p200="3", p204="1"))
        machine.run(["CHKDSK", "TAVRIN O > NUL"], day=3)
        lines = [[int(x) for x in line.split()] for line in machine.read("FREE.TXT").splitlines()]
        (direct, _), (through_tavrin, tavrin_alone) = lines
    finally:
        machine.remove()
    return tavrin_alone, direct - through_tavrin


def msdos_chkdsk():
    """MS-DOS 4.00's own CHKDSK, its "bytes free" line when AUTOEXEC.BAT runs
    it and when TAVRIN does: what TAVRIN and the interpreter it starts hold."""
    missing = (real_dos.available("msdos", MSDOS_IMAGE) if MSDOS_IMAGE
               else "no MS-DOS 4 floppy given (TAVRIN_MSDOS_IMAGE)")
    if missing:
        rows.append(("DOS: memory held while MS-DOS's CHKDSK runs", "none set",
                     f"not measured: {missing}"))
        return
    machine = real_dos.RealDosMachine(tavrin_at=None, booted="msdos", floppy=MSDOS_IMAGE)
    try:
        os.remove(machine.path("CHKDSK.EXE"))
        machine.write("TAVRIN.EXE", with_settings(fresh(), p200="3", p204="1"))
        machine.run(["SET PATH=A:\\", "CHKDSK > C:\\PLAIN.TXT", "TAVRIN O > C:\\TAVRIN.TXT"],
                    day=3)
        free = [int(re.search(rb"(\d+) bytes free", machine.read(name)).group(1))
                for name in ("PLAIN.TXT", "TAVRIN.TXT")]
    finally:
        machine.remove()
    rows.append(("DOS: memory held while MS-DOS's CHKDSK runs", "none set",
                 f"{free[0] - free[1]} bytes, its COMMAND.COM's share included"))


def xt():
    """TAVRIN's own ticks on DOSBox-X's 8086 at the PC/XT's speed, each kind
    of run in a session of its own, all at once. The not-due run to the
    console is the goal's: what every start of the PC but the check days
    shows. Its pause is left out; a due run's CHKDSK does nothing. DOSBox-X's
    DOS and BIOS are the emulator's own code and take almost no emulated
    time, where a real XT's disk and screen would add theirs."""
    kinds = [("console", "not-due run, to the console", "at most 3 ticks"),
             ("nul", "the same, to NUL", "none set"),
             ("due", "due run, CHKDSK doing nothing", "none set"),
             ("refused", "refused run (TAVRIN 8), no pause", "none set")]
    with concurrent.futures.ThreadPoolExecutor(len(kinds)) as pool:
        found = list(pool.map(lambda kind: xt_speed.measure(fresh(), kind[0]), kinds))
    for (_, name, goal), (median, least, most, agree) in zip(kinds, found):
        rows.append((f"XT ({xt_speed.XT_CYCLES} cycles): {name}", goal,
                     f"{median:.2f} ticks (median of {xt_speed.RUNS}, "
                     f"{least:.2f} to {most:.2f}"
                     + (f", pause placed by {agree})" if agree is not None else ")")))


def show(header, table):
    width = [max(len(row[i]) for row in table + [header]) for i in range(len(header))]
    for row in [header, tuple("-" * w for w in width)] + table:
        print("  ".join(cell.ljust(w) for cell, w in zip(row, width)).rstrip())


def markdown(header, table):
    """The table as the README shows it."""
    return "".join("| " + " | ".join(row) + " |\n" for row in
                   [header, tuple("---" for _ in header)] + table)


with tempfile.TemporaryDirectory() as work:
    host(work)
dos()
xt()

header = ("figure", "goal", "measured")
show(header, rows)
print()
print("Where the bytes of TAVRIN.EXE go, from the link maps:")
parts = link_maps.table({"TAVRIN.EXE": built("TAVRIN.EXE.map")})
show(*parts)
# The README's tables are these, which a test holds it to.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "latest.md"), "w") as f:
    f.write(markdown(header, rows) + "\n" + markdown(*parts))
