"""Runs DOS programs under DOSBox for the tests: headless, one folder and
config per run, the day set with libfaketime, bounded by a timeout that kills
the whole process group. A run is judged by the files it leaves."""

import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time

from boots import DidNotStart, boot
from tavrin_files import DATES

BUILD_DOS = os.environ["TAVRIN_DOS_DIR"]
TAVRIN_EXE = os.path.join(BUILD_DOS, "TAVRIN.EXE")
SCREEN_EXE = os.path.join(BUILD_DOS, "SCREEN.EXE")
CHKDSK_STUB_EXE = os.path.join(BUILD_DOS, "CHKSTUB.EXE")
# The day is set with libfaketime; a machine without it fails at the first
# run, not when this module is imported.
LIBFAKETIME = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1") +
                        glob.glob("/usr/lib/faketime/libfaketime.so.1")), None)
# The DOSBox that CMake found.
DOSBOX = os.environ.get("TAVRIN_DOSBOX") or "dosbox"
FAKEDOS_EXE = os.path.join(BUILD_DOS, "FAKEDOS.EXE")
TICKS_EXE = os.path.join(BUILD_DOS, "TICKS.EXE")
# How long a run may take to the end of its batch, and to its first line
# (under a second on an idle machine).
TIMEOUT = int(os.environ.get("DOSBOX_TIMEOUT", "60"))
START_TIMEOUT = int(os.environ.get("DOSBOX_START_TIMEOUT", "30"))
# What the batch's first line makes, and the run removes.
BATCH_STARTED = "BATCH.MRK"
POLL_SECONDS = 0.05

CONFIG = """[sdl]
output=surface
[dosbox]
machine={machine}
[mixer]
nosound=true
[speaker]
pcspeaker=false
[sblaster]
sbtype=none
[autoexec]
mount c "{folder}" > NUL
c:
ECHO batch>{started}
ver set 3 30
{commands}
exit
"""

CHKDSK_STUB = "@ECHO OFF\r\nECHO CHKDSK stub ran\r\nECHO ran>>C:\\CHKDSK.LOG\r\n"


class DosFolder:
    """A folder that is drive C: of a DOS machine, with TAVRIN.EXE at its
    root (or where tavrin_at says, or nowhere for None) and the screen-dump
    helper where it was built."""

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE"):
        """A test removes the folder when it ends; anyone else calls remove()."""
        self.folder = tempfile.mkdtemp(prefix="tavrin-dos-")
        if test is not None:
            test.addCleanup(self.remove)
        if tavrin_at is not None:
            self.put(TAVRIN_EXE, tavrin_at)
        if os.path.exists(SCREEN_EXE):
            self.put(SCREEN_EXE, "SCREEN.EXE")
        self.elapsed = 0.0

    def remove(self):
        subprocess.run(["chattr", "-R", "-i", self.folder], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.folder, True)

    def path(self, dos_name):
        return os.path.join(self.folder, *dos_name.split("\\"))

    def put(self, source, dos_name):
        target = self.path(dos_name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(source, target)

    def read(self, dos_name):
        with open(self.path(dos_name), "rb") as f:
            return f.read()

    def write(self, dos_name, data):
        os.makedirs(os.path.dirname(self.path(dos_name)), exist_ok=True)
        with open(self.path(dos_name), "wb") as f:
            f.write(data)

    def exists(self, dos_name):
        return os.path.exists(self.path(dos_name))

    def checks(self):
        return self.read("CHKDSK.LOG").count(b"ran") if self.exists("CHKDSK.LOG") else 0

    def screen(self):
        """The dumped screen as rows of (text, attributes)."""
        data = self.read("SCREEN.BIN")
        columns, rows = data[0], data[1]
        cells = data[2:]
        return [(bytes(cells[(r * columns + c) * 2] for c in range(columns)),
                 bytes(cells[(r * columns + c) * 2 + 1] for c in range(columns)))
                for r in range(rows)]


class DosMachine(DosFolder):
    """Drive C: of a DOSBox machine, with a CHKDSK stub batch file."""

    COMSPEC = "Z:\\COMMAND.COM"

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE"):
        super().__init__(test, tavrin_at)
        with open(self.path("CHKDSK.BAT"), "w", newline="") as stub:
            stub.write(CHKDSK_STUB)
        self.put(TICKS_EXE, "TICKS.EXE")

    def ticks_between(self):
        """The BIOS's ticks between the last run's two TICKS lines, which
        time what ran inside the machine, without DOSBox's own start."""
        first, second = (int(line, 16) for line in self.read("TICKS.TXT").split())
        return second - first

    def report_dos_version(self, major, minor):
        """The batch lines after which programs are told that DOS version.
        DOSBox's own "ver set" changes no service, so a DOS 2 comes from a
        resident of ours that also takes away what DOS 2 lacks."""
        if major >= 3:
            return [f"ver set {major} {minor}"]
        self.put(FAKEDOS_EXE, "FAKEDOS.EXE")
        return ["C:\\FAKEDOS 2"]

    def run(self, commands, day=1, machine="svga_s3"):
        config = self.path("RUN.CONF")
        with open(config, "w") as f:
            f.write(CONFIG.format(machine=machine, folder=self.folder, started=BATCH_STARTED,
                                  commands="\n".join(commands)))
        assert LIBFAKETIME, "DOSBox's day is set with libfaketime: apt-get install faketime"
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", TZ="UTC",
                   LD_PRELOAD=LIBFAKETIME, FAKETIME="@" + DATES[day])
        # DOSBox writes nothing before the batch: the folder is its fresh disk.
        boot("DOSBox", lambda: self._boot(config, env, commands))

    def _boot(self, config, env, commands):
        started = self.path(BATCH_STARTED)
        start = time.monotonic()
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([DOSBOX, "-conf", config, "-noconsole"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=errors,
                                       start_new_session=True, cwd=self.folder)

            def said():
                errors.seek(0)
                return errors.read().decode(errors="replace").strip()[-2000:]

            try:
                while not os.path.exists(started):
                    if process.poll() is not None:
                        raise DidNotStart(f"DOSBox ended with {process.returncode} before the "
                                          f"batch {said()}".strip())
                    if time.monotonic() - start > START_TIMEOUT:
                        raise DidNotStart(f"no batch within {START_TIMEOUT} s {said()}".strip())
                    time.sleep(POLL_SECONDS)
                process.wait(max(1, TIMEOUT - (time.monotonic() - start)))
            except subprocess.TimeoutExpired:
                raise AssertionError(f"DOSBox: the batch did not reach its end within {TIMEOUT} s: "
                                     f"{commands}") from None
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                if os.path.exists(started):
                    os.remove(started)
        self.elapsed = time.monotonic() - start
