"""DOSBox-X as a machine of the tests: the emulators package's build, run by
node through dosbox_x_session.js, one session per run over drive C: holding
the run's folder. The CPU and the video card are the machine's set-up
(TAVRIN_DOSBOX_X_CPU and TAVRIN_DOSBOX_X_CARD, which CTest sets, unless
named). Its shell hands a program an environment block larger than its
variables, about 1 KiB more than DOSBox's in all. Its facts: the day is set
by DATE in the batch, its EXIT does not end the session (a file at the
batch's end does), there is no debug console for marks, and on the CPUs
before the 386 the emulator itself now and then crashed when a program's
output was redirected to a file."""

import base64
import json
import os
import shutil
import signal
import subprocess

from machines.boots import DidNotStart, boot
from machines.build import built
from machines.contract import BATCH_STARTED, CHKDSK_BATCH, Machine, timeouts
from machines.folder import DosFolder
from tavrin_files import DATES

SESSION_JS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dosbox_x_session.js")
DONE = "DONE.TXT"
PRE_386_CPUS = ("8086", "80186", "286")
# The cards whose display is monochrome: text mode 7, at B000h.
MONOCHROME_CARDS = ("hercules", "mda")

CONFIG = """[dosbox]
machine={machine}
[cpu]
cputype={cputype}
{speed}[autoexec]
mount c . > NUL
c:
ECHO batch>{started}
DATE {date}
{commands}
ECHO done>{done}
"""


def setup():
    """The CPU and the card of the tests' DOSBox-X."""
    return (os.environ.get("TAVRIN_DOSBOX_X_CPU", "386"),
            os.environ.get("TAVRIN_DOSBOX_X_CARD", "vgaonly"))


# The emulator itself, not the PC it emulates, sometimes stops with a
# WebAssembly error ("null function or function signature mismatch"). On
# the CPUs before the 386 it came from a program's output redirected to a
# file, in one session of ten or more on a loaded machine, and never from
# output to the console (none in 72 sessions of four runs each, against 13
# in 48 with redirection, 24 at once on 15 CPUs). Since the files handed
# over are copies of their own, none was seen in 45 sessions of four
# redirected runs each on the CPUs before the 386. A session whose emulator
# failed before its batch began is run once more, as any machine that did
# not start; one whose batch had begun fails, whatever failed.
def session(cputype, machine, files, commands, day=4, cycles=None):
    """One DOSBox-X session of the batch lines commands over drive C:
    holding files {name: bytes}; gives the files of C: afterwards and what
    the console showed. cycles, when given, fixes the CPU's speed at that
    many instructions a millisecond, on the core that counts each one."""
    timeout, _ = timeouts("DOSBOX_X")
    year, month, date = DATES[day].split()[0].split("-")
    speed = f"core=normal\ncycles=fixed {cycles}\n" if cycles else ""
    conf = CONFIG.format(machine=machine, cputype=cputype, speed=speed,
                         date=f"{month}/{date}/{year}",
                         started=BATCH_STARTED, done=DONE, commands="\n".join(commands))
    job = {"conf": conf, "started": BATCH_STARTED, "done": DONE, "seconds": timeout,
           "files": {name: base64.b64encode(data).decode() for name, data in files.items()}}
    name = f"DOSBox-X ({cputype}, {machine})"
    result = boot(name, lambda: _run_session(name, job, timeout))
    after = {name: base64.b64decode(data) for name, data in result["files"].items()}
    after.pop(BATCH_STARTED, None)
    return after, result["stdout"]


def run_job(name, job, timeout):
    """Runs dosbox_x_session.js on the job, which it may take timeout
    seconds to end; gives its result, or raises DidNotStart when the
    emulator failed before the batch began, and AssertionError when it
    failed after."""
    node = os.environ.get("TAVRIN_NODE") or "node"
    process = subprocess.Popen([node, SESSION_JS], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ,
                                        NODE_PATH=os.environ["TAVRIN_DOSBOX_X_MODULES"]),
                               start_new_session=True)
    try:
        out, errors = process.communicate(json.dumps(job).encode(), timeout=timeout + 30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise AssertionError(f"{name}: the session did not end") from None
    result = json.loads(out or b"{}")
    if process.returncode != 0:
        failure = f"{name} failed: {errors.decode().strip()}"
        if not result.get("started"):
            raise DidNotStart(failure)
        raise AssertionError(failure)
    return result


def _run_session(name, job, timeout):
    result = run_job(name, job, timeout)
    if not result["finished"]:
        raise AssertionError(f"{name}: the batch did not reach its end within {timeout} s:\n"
                             f"{result['stdout'][-2000:]}")
    return result


class DosboxXMachine(DosFolder, Machine):
    """Drive C: of a DOSBox-X PC of the tests' set-up, with the CHKDSK stub
    batch file; the console's text of the last run in stdout."""

    COMSPEC = "Z:\\COMMAND.COM"

    @classmethod
    def name(cls):
        return "DOSBox-X ({}, {})".format(*setup())

    @classmethod
    def monochrome(cls):
        return setup()[1] in MONOCHROME_CARDS

    @classmethod
    def offered(cls):
        offers = {"runs_tavrin", "reported_version", "resident", "comspec", "screen"}
        if setup()[0] in PRE_386_CPUS:
            return frozenset(offers)
        return frozenset(offers | {"upper_halves", "halves_from_dos"})

    def __init__(self, test=None, tavrin_at="TAVRIN.EXE", cputype=None, card=None):
        super().__init__(test, tavrin_at)
        self.cputype, self.card = cputype or setup()[0], card or setup()[1]
        self.write("CHKDSK.BAT", CHKDSK_BATCH)
        self.stdout = ""

    def with_comspec(self, comspec, line):
        """The batch lines that run line with COMSPEC set to comspec, and
        after which COMSPEC is the shell's again."""
        return [f"SET COMSPEC={comspec}", line, f"SET COMSPEC={self.COMSPEC}"]

    def report_dos_version(self, major, minor):
        """The batch lines after which programs are told that DOS version:
        its "ver set" for a DOS 3 or later, a resident of ours for a DOS 2."""
        if major >= 3:
            return [f"ver set {major} {minor}"]
        self.put(built("FAKEDOS.EXE"), "FAKEDOS.EXE")
        return ["C:\\FAKEDOS 2"]

    def run(self, commands, day=1):
        files = {}
        for folder, _, names in os.walk(self.folder):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, self.folder)] = f.read()
        after, self.stdout = session(self.cputype, self.card, files, commands, day)
        after.pop(DONE, None)
        # The session's drive C: is the folder now.
        for name in os.listdir(self.folder):
            path = os.path.join(self.folder, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        for name, data in after.items():
            self.write(name.replace("/", "\\"), data)
