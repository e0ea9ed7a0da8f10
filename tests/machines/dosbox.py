"""Runs DOS programs under DOSBox for the tests: headless, one folder and
config per run, the day set with libfaketime, bounded by a timeout that kills
the whole process group. A run is judged by the files it leaves."""

import functools
import glob
import os
import signal
import subprocess
import tempfile
import time

from machines.boots import boot, wait_for_batch
from machines.build import built
from machines.contract import BATCH_STARTED, CHKDSK_BATCH, Machine, timeouts
from machines.folder import DosFolder
from tavrin_files import DATES


@functools.cache
def libfaketime():
    """The library that sets DOSBox's day; None where faketime is missing,
    which the first run then says."""
    return next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1") +
                     glob.glob("/usr/lib/faketime/libfaketime.so.1")), None)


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

class DosMachine(DosFolder, Machine):
    """Drive C: of a DOSBox machine, with a CHKDSK stub batch file."""

    NAME = "DOSBox"
    OFFERS = {"runs_tavrin", "reported_version", "resident", "upper_halves", "halves_from_dos",
              "comspec", "screen", "dosbox"}
    COMSPEC = "Z:\\COMMAND.COM"

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE"):
        super().__init__(test, tavrin_at)
        self.write("CHKDSK.BAT", CHKDSK_BATCH)
        if os.path.exists(built("TICKS.EXE")):
            self.put(built("TICKS.EXE"), "TICKS.EXE")

    def ticks_between(self):
        """The BIOS's ticks between the last run's two TICKS lines, which
        time what ran inside the machine, without DOSBox's own start."""
        first, second = (int(line, 16) for line in self.read("TICKS.TXT").split())
        return second - first

    def with_comspec(self, comspec, line):
        """The batch lines that run line with COMSPEC set to comspec, and
        after which COMSPEC is the shell's again."""
        return [f"SET COMSPEC={comspec}", line, f"SET COMSPEC={self.COMSPEC}"]

    def report_dos_version(self, major, minor):
        """The batch lines after which programs are told that DOS version.
        DOSBox's own "ver set" changes no service, so a DOS 2 comes from a
        resident of ours that also takes away what DOS 2 lacks."""
        if major >= 3:
            return [f"ver set {major} {minor}"]
        self.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
        return ["C:\\FAKEDOS 2"]

    def run(self, commands, day=1, machine="svga_s3"):
        config = self.path("RUN.CONF")
        with open(config, "w") as f:
            f.write(CONFIG.format(machine=machine, folder=self.folder, started=BATCH_STARTED,
                                  commands="\n".join(commands)))
        assert libfaketime(), "DOSBox's day is set with libfaketime: apt-get install faketime"
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", TZ="UTC",
                   LD_PRELOAD=libfaketime(), FAKETIME="@" + DATES[day])
        # DOSBox writes nothing before the batch: the folder is its fresh disk.
        boot("DOSBox", lambda: self._boot(config, env, commands))

    def _boot(self, config, env, commands):
        started = self.path(BATCH_STARTED)
        # Under a second to the first line on an idle machine.
        timeout, start_timeout = timeouts("DOSBOX")
        # The DOSBox that CMake found.
        dosbox = os.environ.get("TAVRIN_DOSBOX") or "dosbox"
        start = time.monotonic()
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([dosbox, "-conf", config, "-noconsole"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=errors,
                                       start_new_session=True, cwd=self.folder)

            def said():
                errors.seek(0)
                return errors.read().decode(errors="replace").strip()[-2000:]

            try:
                wait_for_batch(process, lambda: os.path.exists(started), start_timeout, said)
                process.wait(max(1, timeout - (time.monotonic() - start)))
            except subprocess.TimeoutExpired:
                raise AssertionError(f"DOSBox: the batch did not reach its end within {timeout} s: "
                                     f"{commands}") from None
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                if os.path.exists(started):
                    os.remove(started)
        self.elapsed = time.monotonic() - start
