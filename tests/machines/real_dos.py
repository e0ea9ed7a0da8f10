"""Runs DOS programs on a real DOS kernel booted under QEMU for the tests:
one of KERNELS, each a machine with its own facts. A: is a copy of the
kernel's boot floppy with the run's batch as AUTOEXEC.BAT, and CONFIG.SYS if
the kernel's facts give one; C: is a partitioned hard disk as the kernel
reads it that holds the machine's folder; B: is a floppy of the run's own,
if any. The batch marks its start and each TAVRIN line on QEMU's debug
console and ends QEMU through its debug-exit port. A boot that never
reached its batch is tried once more (machines/boots.py); one that did but does not
end in time fails and keeps a picture of its screen. A run is judged by the
files it leaves, as under DOSBox."""

import atexit
import io
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
from typing import NamedTuple

from machines.boots import boot, wait_for_batch
from machines.build import built
from machines.contract import Machine, timeouts
from machines.folder import DosFolder
from tavrin_files import DATES

# The batch calls this last: mov dx,0F4h / mov al,0 / out dx,al, QEMU's
# debug-exit port; int 20h should the port be missing.
QEMU_EXIT_COM = bytes([0xBA, 0xF4, 0x00, 0xB0, 0x00, 0xEE, 0xCD, 0x20])
# The batch's marks: MARK.EXE writes its command tail and a line end to
# QEMU's debug console, port E9h, which QEMU appends to a file. An EXE that
# asks for 256 bytes past its image, not a COM, which would get all memory
# and overwrite the part of COMMAND.COM that it reloads through COMSPEC.
#   mov si,81h / mov cl,[80h] / xor ch,ch / mov dx,0E9h / jcxz end
#   next: lodsb / out dx,al / loop next
#   end: mov al,0Ah / out dx,al / mov ax,4C00h / int 21h
MARK_CODE = bytes([0xBE, 0x81, 0x00, 0x8A, 0x0E, 0x80, 0x00, 0x30, 0xED, 0xBA, 0xE9, 0x00,
                   0xE3, 0x04, 0xAC, 0xEE, 0xE2, 0xFC, 0xB0, 0x0A, 0xEE, 0xB8, 0x00, 0x4C,
                   0xCD, 0x21])
MARK_HEADER_PARAGRAPHS = 2
MARK_EXTRA_PARAGRAPHS = 16


def small_exe(code, extra_paragraphs):
    """An EXE of one page or less that asks for just extra_paragraphs past
    its image, its stack at their end, so that EXEC finds room."""
    assert MARK_HEADER_PARAGRAPHS * 16 + len(code) <= 512 and extra_paragraphs < 4096
    return b"".join(word.to_bytes(2, "little") for word in [
        0x5A4D, MARK_HEADER_PARAGRAPHS * 16 + len(code), 1, 0, MARK_HEADER_PARAGRAPHS,
        extra_paragraphs, extra_paragraphs, 0, extra_paragraphs * 16, 0, 0, 0, 0x1C,
        0]).ljust(MARK_HEADER_PARAGRAPHS * 16, b"\0") + code


MARK_EXE = small_exe(MARK_CODE, MARK_EXTRA_PARAGRAPHS)
# ENVRUN.EXE runs one program with an environment of its own and ends with
# its status, 255 when it could not be started: a shell that reloads itself
# through COMSPEC after each program then finds its own again.
#   push cs / pop ds / mov ax,cs / add [block],ax / mov [block+4],ax
#   mov [block+8],ax / mov [block+12],ax / mov [saved],ss / mov [saved+2],sp
#   push cs / pop es / mov bx,block / mov dx,path / mov ax,4B00h / int 21h
#   cli / mov ss,cs:[saved] / mov sp,cs:[saved+2] / sti / mov ax,4CFFh
#   jc end / mov ah,4Dh / int 21h / mov ah,4Ch / end: int 21h
# Then EXEC's block (the environment's paragraph from CS on, the tail's and
# the FCBs' offsets, their segments CS), saved (SS and SP), the path.
ENVRUN_CODE = bytes([0x0E, 0x1F, 0x8C, 0xC8, 0x01, 0x06, 0x3F, 0x00, 0xA3, 0x43, 0x00, 0xA3,
                     0x47, 0x00, 0xA3, 0x4B, 0x00, 0x8C, 0x16, 0x4D, 0x00, 0x89, 0x26, 0x4F,
                     0x00, 0x0E, 0x07, 0xBB, 0x3F, 0x00, 0xBA, 0x51, 0x00, 0xB8, 0x00, 0x4B,
                     0xCD, 0x21, 0xFA, 0x2E, 0x8E, 0x16, 0x4D, 0x00, 0x2E, 0x8B, 0x26, 0x4F,
                     0x00, 0xFB, 0xB8, 0xFF, 0x4C, 0x72, 0x06, 0xB4, 0x4D, 0xCD, 0x21, 0xB4,
                     0x4C, 0xCD, 0x21])
ENVRUN_SAVED = len(ENVRUN_CODE) + 14
ENVRUN_PATH = ENVRUN_SAVED + 4
# What EXEC copies of each FCB, blank.
FCB_BYTES = 37
ENVRUN_EXTRA_PARAGRAPHS = 32


def envrun_exe(program, tail, environment):
    """ENVRUN.EXE for one program, its command tail and its environment
    {name: value}."""
    path = program.encode() + b"\0"
    tail_at = ENVRUN_PATH + len(path)
    fcb_at = tail_at + 2 + len(tail)
    environment_at = (fcb_at + FCB_BYTES + 15) // 16 * 16
    block = b"".join(word.to_bytes(2, "little") for word in [
        environment_at // 16, tail_at, 0, fcb_at, 0, fcb_at, 0])
    strings = b"".join(f"{name}={value}".encode() + b"\0" for name, value in environment.items())
    image = (ENVRUN_CODE + block + bytes(4) + path + bytes([len(tail)]) + tail.encode() + b"\r"
             + bytes(environment_at - fcb_at) + strings + b"\0")
    return small_exe(image, ENVRUN_EXTRA_PARAGRAPHS)


BATCH_STARTED = "batch"
TAVRIN_LINE = "line"
# A batch line that starts TAVRIN, by any path or through ENVRUN: a mark
# goes before it.
PROGRAM_UNDER_TEST = re.compile(r"^(?:[A-Z]:)?(?:\S*\\)?(?:TAVRIN|ENVRUN)(?:\.EXE)?(?:[\s>]|$)",
                                re.I)
# QEMU's status once the batch has written to the port.
QEMU_EXITED_BY_BATCH = 1

# A hard disk whose geometry is what the BIOS reports for 32 MB: 65
# cylinders, 16 heads, 63 sectors a track; one FAT16 partition from the
# second track on, as DOS's FDISK makes it.
CYLINDERS, HEADS, SECTORS = 65, 16, 63
DISK_SECTORS = CYLINDERS * HEADS * SECTORS
PARTITION_START = SECTORS
FAT16_PARTITION = 0x06

# FAT bits, partition type, sectors, further options of mkfs.fat.
FAT16_DISK = (16, FAT16_PARTITION, DISK_SECTORS - PARTITION_START, ())


# What every kernel's machine offers on which TAVRIN runs; QEMU's PC has
# a 386 or later.
RUNS_TAVRIN = frozenset({"runs_tavrin", "reported_version", "resident", "upper_halves",
                         "comspec", "floppy_b", "hard_disk", "screen", "config_sys",
                         "serial_none"})


class Kernel(NamedTuple):
    """What the tests must know of a kernel and of the shell on its floppy."""

    # The batch's first line, and how it names its own programs on A:.
    echo_off: str = "@ECHO OFF"
    program: str = "A:\\{}"
    # The PATH the batch sets once on C:, if any.
    path: str | None = None
    comspec: str = "A:\\COMMAND.COM"
    # The hard disk C: as the kernel reads it.
    disk: tuple = FAT16_DISK
    # The CONFIG.SYS that the machine writes, or None to keep the floppy's.
    config: str | None = None
    # What the shell writes to standard output before that of a program
    # that COMMAND /C runs.
    before_child: bytes = b""
    # The versions that CONFIG.SYS's VERSION= makes it report, its own first.
    versions: tuple = ()
    # The name of the shell's memory block, which the CHKDSK stand-in logs.
    shell_block: str = "COMMAND"
    # What its machine offers the cases (machines/contract.py): among them
    # whether the shell goes on when DOS hands back the upper halves of the
    # 32-bit registers changed, as an 8086 DOS may (halves_from_dos), and
    # whether it reloads itself through COMSPEC after every program, and so
    # stops at once when COMSPEC names something else (reloads_shell).
    offers: frozenset = RUNS_TAVRIN | {"halves_from_dos"}
    # DOS's error for a path on a drive that does not exist.
    no_drive_error: int = 3


KERNELS = {
    # The boot rule is shown on one kernel, with a stand-in for QEMU.
    "freedos": Kernel(versions=("7.10", "3.30", "3.10", "3.00", "2.11"),
                      offers=RUNS_TAVRIN | {"halves_from_dos", "boot_stand_in"}),
    # A floppy of the tester's own, with MS-DOS's own CHKDSK.
    "msdos": Kernel(offers=RUNS_TAVRIN | {"halves_from_dos", "own_chkdsk", "floppy_of_own"}),
    # The floppy has no CONFIG.SYS; VERSION= takes any version, silently.
    # SvarCOM puts an empty line before a child's output, and stops its
    # batch ("Invalid parameter:") with the upper halves changed.
    "edrdos": Kernel(config="SHELL=A:\\COMMAND.COM /E:512 /P", before_child=b"\r\n",
                     versions=("6.00", "3.30", "3.10", "3.00", "2.11"), shell_block="SVARCOM",
                     offers=RUNS_TAVRIN | {"reloads_shell"}, no_drive_error=15),
    # COMMAND.COM 2.02 knows no @ and silently runs no program named with a
    # path: the batch's own are found on the PATH. Its IO.SYS takes the
    # first partition of type 01 and a FAT12 BPB of its own: 16 sectors a
    # cluster, 512 root entries and 8 sectors a FAT, which 40001 sectors fill
    # (an odd count, as mkfs.fat makes one of its half in KiB). TAVRIN
    # refuses a DOS 2.
    "msdos2": Kernel(echo_off="ECHO OFF", program="{}", path="A:\\", comspec="\\COMMAND.COM",
                     disk=(12, 0x01, 40001, ("-s", "16", "-r", "512")),
                     offers=frozenset({"dos_2", "hard_disk", "upper_halves"})),
}

_hard_disk_templates = {}
_hard_disk_template_lock = threading.Lock()


def kernel():
    """The kernel the tests boot, as CTest and KERNELS name it."""
    return os.environ.get("TAVRIN_REAL_DOS", "freedos")


def boot_floppy():
    """The kernel's boot floppy, as CTest names it."""
    return os.environ.get("TAVRIN_REAL_DOS_IMAGE", "")


def qemu():
    """The QEMU that CMake found, or the one on the PATH."""
    return os.environ.get("TAVRIN_QEMU") or shutil.which("qemu-system-i386")


def floppy_missing(booted=None, floppy=None):
    """Why the boot floppy of a kernel (the tests' own unless named) cannot
    be had, or None when it can."""
    booted, floppy = booted or kernel(), floppy or boot_floppy()
    if not floppy:
        return f"no boot floppy of {booted} given (TAVRIN_REAL_DOS_IMAGE)"
    if not os.path.isfile(floppy):
        return f"the boot floppy {floppy} is missing"
    return None


def available(booted=None, floppy=None):
    """Why a kernel (the tests' own unless named) cannot be booted here, or
    None when it can."""
    missing = floppy_missing(booted, floppy)
    if not missing and not qemu():
        missing = "qemu-system-i386 is missing (Debian package qemu-system-x86)"
    return missing


def chs(lba):
    """The cylinder, head and sector bytes of a partition entry."""
    cylinder, rest = divmod(lba, HEADS * SECTORS)
    head, sector = divmod(rest, SECTORS)
    return bytes([head, (sector + 1) | (cylinder >> 8) << 6, cylinder & 0xFF])


def hard_disk_template(disk=FAT16_DISK):
    """An empty partitioned disk as a kernel's disk says, made once per
    process in a folder removed when it ends."""
    with _hard_disk_template_lock:
        if disk not in _hard_disk_templates:
            work = tempfile.mkdtemp(prefix="tavrin-real-dos-")
            atexit.register(shutil.rmtree, work, True)
            _hard_disk_templates[disk] = _make_hard_disk(os.path.join(work, "HD.IMG"), disk)
    return _hard_disk_templates[disk]


def _make_hard_disk(path, layout):
    """A partitioned disk at path, empty; gives path."""
    fat, kind, sectors, options = layout
    last = PARTITION_START + sectors - 1
    entry = (b"\x80" + chs(PARTITION_START) + bytes([kind]) + chs(last) +
             PARTITION_START.to_bytes(4, "little") + sectors.to_bytes(4, "little"))
    mbr = bytearray(512)
    mbr[0x1BE:0x1BE + 16] = entry
    mbr[510:512] = b"\x55\xAA"
    with open(path, "wb") as disk:
        disk.write(mbr)
        disk.truncate(DISK_SECTORS * 512)
    # One reserved sector, as DOS's FORMAT writes it: with more, MS-DOS 4
    # finds the root directory empty. -a keeps mkfs.fat from adding more.
    subprocess.run(["mkfs.fat", "-F", str(fat), "-a", "-R", "1", *options,
                    "-h", str(PARTITION_START), "-g", f"{HEADS}/{SECTORS}",
                    f"--offset={PARTITION_START}", "-n", "TAVRIN", path, str(sectors // 2)],
                   check=True, capture_output=True)
    return path


def mtools_environment():
    return dict(os.environ, MTOOLS_SKIP_CHECK="1", MTOOLS_NO_VFAT="1")


def mtools(*arguments):
    """An mtools command, its output given back."""
    return subprocess.run(list(arguments), check=True, env=mtools_environment(),
                          capture_output=True, text=True).stdout


def text_screen(data):
    """The characters of a 80 x 25 text screen dumped from video memory."""
    rows = []
    for row in range(25):
        cells = data[row * 160:(row + 1) * 160:2]
        rows.append(cells.decode("cp437").rstrip())
    return "\n".join(rows).rstrip()


class RealDosMachine(DosFolder, Machine):
    """A folder that is drive C: of a machine booting the kernel, as
    DosMachine is of a DOSBox one, with the CHKDSK stand-in as
    C:\\CHKDSK.EXE. Each kernel's COMMAND.COM on A: is the shell and COMSPEC."""

    @classmethod
    def name(cls):
        return kernel()

    @classmethod
    def offered(cls):
        """What the tests' kernel offers."""
        return KERNELS[kernel()].offers

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE", booted=None, floppy=None):
        """The kernel and its boot floppy are the tests' own unless named."""
        super().__init__(test, tavrin_at)
        self.kernel, self.floppy = booted or kernel(), floppy or boot_floppy()
        self.facts = KERNELS[self.kernel]
        # The machine as its messages name it.
        self.title = self.kernel
        self.COMSPEC = self.facts.comspec
        self.before_child = self.facts.before_child
        self.put(built("CHKSTUB.EXE"), "CHKDSK.EXE")
        self.version = None
        self.work = tempfile.mkdtemp(prefix="tavrin-real-dos-")
        if test is not None:
            test.addCleanup(shutil.rmtree, self.work, True)
        self.floppy_b = None
        # Files of the run's own on A: {name: bytes}.
        self.on_floppy_a = {}
        self.qemu, self.qemu_environment = qemu(), {}
        # How long a boot may take to the end of its batch, and to its first
        # line (2 to 4 s on an idle machine); where a hang's picture is kept.
        self.timeout, self.start_timeout = timeouts("REAL_DOS")
        self.pictures = os.environ.get("TAVRIN_REAL_DOS_PICTURES", tempfile.gettempdir())
        self.log = None

    def remove(self):
        super().remove()
        shutil.rmtree(self.work, True)

    def make_floppy_b(self, files, write_protected=False, fill=False):
        """B: a 1.44 MB floppy holding files {name: bytes}, and with fill a
        file FILL.BIN that takes all the room left; None leaves the drive empty.
        Each boot gets a fresh copy of it."""
        if files is None:
            self.floppy_b = ("", False)
            return
        image = os.path.join(self.work, "B.FRESH.IMG")
        subprocess.run(["mkfs.fat", "-C", image, "1440"], check=True, capture_output=True)
        for name, data in files.items():
            self._put_on(image, name, data)
        if fill:
            listing = mtools("mdir", "-i", image, "::")
            free = int(listing.split("bytes free")[0].splitlines()[-1].replace(" ", ""))
            self._put_on(image, "FILL.BIN", bytes(free))
        self.floppy_b = (image, write_protected)

    def booted_floppy_b(self):
        return os.path.join(self.work, "B.IMG")

    def read_floppy_b(self, name):
        return self._read_from(self.booted_floppy_b(), name)

    def floppy_b_names(self):
        return self._names_on(self.booted_floppy_b())

    def report_dos_version(self, major, minor):
        """The batch lines after which programs are told that DOS version:
        a kernel that reports it from its CONFIG.SYS (VERSION=) does so for
        the next run; else a resident of ours makes a DOS 2."""
        version = f"{major}.{minor:02d}"
        if version in self.facts.versions:
            self.version = version
            return []
        assert version == "2.11", f"{self.kernel} can be made to look like DOS 2.11 only"
        self.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
        return ["C:\\FAKEDOS 2"]

    def with_comspec(self, comspec, line):
        """The batch lines that run line, a program by its path, its tail and
        a redirection, with COMSPEC set to comspec, and after which COMSPEC
        is the shell's again. A shell that reloads itself through COMSPEC
        would stop after the program: ENVRUN gives it an environment of its
        own instead."""
        if "reloads_shell" not in self.facts.offers:
            return [f"SET COMSPEC={comspec}", line, f"SET COMSPEC={self.COMSPEC}"]
        command, arrow, redirect = line.partition(">")
        program, _, tail = command.strip().partition(" ")
        if "." not in program.split("\\")[-1]:
            program += ".EXE"
        self.on_floppy_a["ENVRUN.EXE"] = envrun_exe(program, f" {tail}" if tail else "",
                                                    {"COMSPEC": comspec})
        return [f"A:\\ENVRUN.EXE {arrow}{redirect}".rstrip()]

    def run(self, commands, day=1, version=None, qemu_options=(), config=()):
        """Boots the kernel with the commands as its batch, and the config
        lines at the end of its CONFIG.SYS, from fresh copies of its disks,
        and takes the files of C: back into the folder."""
        on_a = self.facts.program.format
        batch = [self.facts.echo_off, f"{on_a('MARK.EXE')} {BATCH_STARTED}",
                 *self._day_lines(day), "C:"]
        batch += [f"SET PATH={self.facts.path}"] if self.facts.path else []
        for number, command in enumerate(commands):
            if PROGRAM_UNDER_TEST.match(command):
                batch.append(f"{on_a('MARK.EXE')} {TAVRIN_LINE}{number}")
            batch.append(command)
        batch.append(self._last_line())
        version = version or self.version
        config = [*config, f"VERSION={version}"] if version else list(config)
        boot(self.title, lambda: self._boot(batch, commands, day, config, qemu_options), self.log)
        # The disk's files are the folder's now.
        for name in os.listdir(self.folder):
            path = os.path.join(self.folder, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        mtools("mcopy", "-s", "-n", "-i", self.partition(), "::/*", self.folder)

    def partition(self):
        return f"{os.path.join(self.work, 'HD.IMG')}@@{PARTITION_START * 512}"

    def _day_lines(self, day):
        """The batch's lines that make today the day: none, QEMU's clock is
        set to it."""
        return []

    def _last_line(self):
        return self.facts.program.format("QEXIT.COM")

    def _programs_on_a(self):
        """The batch's own programs on A:: its marks and its end."""
        return {"MARK.EXE": MARK_EXE, "QEXIT.COM": QEMU_EXIT_COM}

    def _disks(self, batch, config):
        """Fresh copies of the disks for a boot: A: the kernel's floppy with
        the batch, its programs and CONFIG.SYS, C: the hard disk holding the
        folder, and B: if the run has one; gives the paths of A: and C:."""
        floppy_a = os.path.join(self.work, "A.IMG")
        shutil.copy(self.floppy, floppy_a)
        os.chmod(floppy_a, 0o644)
        self._put_on(floppy_a, "AUTOEXEC.BAT", "\r\n".join(batch).encode() + b"\r\n")
        for name, data in {**self._programs_on_a(), **self.on_floppy_a}.items():
            self._put_on(floppy_a, name, data)
        versions = [line[len("VERSION="):] for line in config if line.startswith("VERSION=")]
        assert set(versions) <= set(self.facts.versions), f"{self.kernel} reports no {versions}"
        lines = "".join(line + "\r\n" for line in config).encode()
        if self.facts.config is not None:
            self._put_on(floppy_a, "CONFIG.SYS", (self.facts.config + "\r\n").encode() + lines)
        elif config:
            # A tester's own floppy may have none.
            present = self._names_on(floppy_a)
            kept = self._read_from(floppy_a, "CONFIG.SYS") if "CONFIG.SYS" in present else b""
            self._put_on(floppy_a, "CONFIG.SYS", kept + lines)

        disk = os.path.join(self.work, "HD.IMG")
        shutil.copy(hard_disk_template(self.facts.disk), disk)
        names = os.listdir(self.folder)
        if names:
            mtools("mcopy", "-s", "-o", "-i", self.partition(),
                   *[os.path.join(self.folder, n) for n in names], "::/")
        if self.floppy_b is not None and self.floppy_b[0]:
            shutil.copy(self.floppy_b[0], self.booted_floppy_b())
        return floppy_a, disk

    def _boot(self, batch, commands, day, config, qemu_options):
        floppy_a, disk = self._disks(batch, config)
        monitor = os.path.join(self.work, "monitor.sock")
        marks = os.path.join(self.work, "debugcon.txt")
        if os.path.exists(marks):
            os.remove(marks)
        options = ["-nodefaults", "-vga", "std", "-display", "none", "-m", "4",
                   "-drive", f"file={floppy_a},if=floppy,index=0,format=raw",
                   # An AHCI controller: with QEMU's IDE one, about one boot in
                   # ten waits out the BIOS's 32 s disk timeout at FreeDOS's
                   # disk set-up. DOS reaches the disk through the BIOS alike.
                   "-device", "ahci,id=ahci", "-drive", f"file={disk},if=none,id=c,format=raw",
                   "-device", "ide-hd,drive=c,bus=ahci.0", "-boot", "a",
                   "-rtc", "base=" + DATES[day].replace(" ", "T"),
                   "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
                   "-debugcon", f"file:{marks}",
                   "-monitor", f"unix:{monitor},server,nowait", *qemu_options]
        if self.floppy_b is not None:
            pristine, write_protected = self.floppy_b
            drive = "if=floppy,index=1"
            if pristine:
                drive += f",file={self.booted_floppy_b()},format=raw"
                drive += ",readonly=on" if write_protected else ""
            options += ["-drive", drive]

        def marked():
            with open(marks, "rb") if os.path.exists(marks) else io.BytesIO() as f:
                return f.read().decode("ascii", "replace").split()

        with tempfile.TemporaryFile() as errors:
            def shown():
                # QEMU's own words once it has ended, else a picture of the screen.
                if process.poll() is None:
                    return self._keep_screen(monitor)
                errors.seek(0)
                return errors.read().decode(errors="replace").strip()

            start = time.monotonic()
            process = subprocess.Popen([self.qemu, *options], stdout=subprocess.DEVNULL,
                                       stderr=errors, start_new_session=True,
                                       env=dict(os.environ, **self.qemu_environment))
            try:
                wait_for_batch(process, lambda: BATCH_STARTED in marked(), self.start_timeout,
                               shown)
                process.wait(max(1, self.timeout - (time.monotonic() - start)))
            except subprocess.TimeoutExpired:
                lines = [commands[int(mark[len(TAVRIN_LINE):])] for mark in marked()
                         if mark.startswith(TAVRIN_LINE)]
                started = (f"the last TAVRIN line started: {lines[-1]}" if lines
                           else "no TAVRIN line had started")
                raise AssertionError(f"{self.kernel}: the batch did not reach its end within "
                                     f"{self.timeout} s ({started}): {commands}\n"
                                     f"{self._keep_screen(monitor)}") from None
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            self.elapsed = time.monotonic() - start
            if process.returncode != QEMU_EXITED_BY_BATCH:
                raise AssertionError(f"{self.kernel}: QEMU ended with {process.returncode} "
                                     f"before the end of its batch: {shown()}")

    def _put_on(self, image, name, data):
        source = os.path.join(self.work, "put.bin")
        with open(source, "wb") as f:
            f.write(data)
        mtools("mcopy", "-o", "-i", image, source, "::" + name)

    def _names_on(self, image):
        """The names of the files in an image's root directory, sorted."""
        listing = mtools("mdir", "-b", "-i", image, "::")
        return sorted(line.split("/")[-1] for line in listing.split())

    def _read_from(self, image, name):
        target = os.path.join(self.work, "got.bin")
        mtools("mcopy", "-o", "-i", image, "::" + name, target)
        with open(target, "rb") as f:
            return f.read()

    def _keep_screen(self, monitor):
        """A picture of the screen kept for the log, and its text."""
        picture = tempfile.NamedTemporaryFile(prefix=f"tavrin-{self.kernel}-screen-",
                                              suffix=".ppm", dir=self.pictures, delete=False).name
        memory = os.path.join(self.work, "screen.bin")
        try:
            with socket.socket(socket.AF_UNIX) as s:
                s.settimeout(5)
                s.connect(monitor)
                answer = b""
                for command in ["", f"screendump {picture}", f'pmemsave 0xb8000 4000 "{memory}"']:
                    s.sendall(command.encode() + b"\n" if command else b"")
                    while not answer.endswith(b"(qemu) "):
                        chunk = s.recv(4096)
                        if not chunk:
                            raise OSError("the monitor closed")
                        answer += chunk
                    answer = b""
            with open(memory, "rb") as f:
                text = text_screen(f.read())
        except OSError as error:
            return f"(no picture of the screen: {error})"
        return f"The screen, kept as {picture}:\n{text}"
