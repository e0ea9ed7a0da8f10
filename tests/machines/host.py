"""The Linux host as a machine of the tests: the real tavrin (TAVRIN, which
CTest sets) in a fresh directory, run with faketime for the weekday, a
CHKDSK stub first on PATH, and the preloaded library of faulty I/O
(FAULTY_IO_LIBRARY). A run gives back its status, output and time."""

import os
import shutil
import subprocess
import tempfile
import time

from machines import contract
from tavrin_files import DATES


class Machine(contract.Machine):
    """A directory holding a copy of tavrin, a CHKDSK stub and its log."""

    NAME = "Linux"

    def __init__(self, test, name="tavrin"):
        self.dir = tempfile.mkdtemp(prefix="tavrin-e2e-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        self.binary = os.path.join(self.dir, name)
        shutil.copy(os.environ["TAVRIN"], self.binary)
        self.settings_path = os.path.join(self.dir, "TAVRIN.EXE")
        stubs = os.path.join(self.dir, "stubs")
        os.mkdir(stubs)
        self.log = os.path.join(self.dir, "chkdsk.log")
        with open(os.path.join(stubs, "CHKDSK"), "w") as stub:
            stub.write(f'#!/bin/sh\necho "CHKDSK stub ran"\necho ran >> "{self.log}"\nexit 3\n')
        os.chmod(os.path.join(stubs, "CHKDSK"), 0o755)
        # Every run counts its sleeps, a user that is not root's too, outside
        # the directory whose files the tests list.
        handle, self.sleeps = tempfile.mkstemp(prefix="tavrin-sleeps-")
        os.close(handle)
        test.addCleanup(os.remove, self.sleeps)
        os.chmod(self.sleeps, 0o666)
        self.env = dict(os.environ, PATH=stubs + os.pathsep + os.environ["PATH"], TZ="UTC",
                        LD_PRELOAD=os.environ["FAULTY_IO_LIBRARY"], FAULTY_IO_SLEEPS=self.sleeps)
        self.env.pop("NO_COLOR", None)

    def write_settings(self, data):
        with open(self.settings_path, "wb") as f:
            f.write(data)

    def read_settings(self):
        with open(self.settings_path, "rb") as f:
            return f.read()

    def pauses(self):
        """How often a run so far slept: the pause's wait, once unless a
        signal woke it."""
        with open(self.sleeps) as f:
            return len(f.readlines())

    def checks(self):
        if not os.path.exists(self.log):
            return 0
        with open(self.log) as f:
            return len(f.readlines())

    def command(self, args, day):
        return ["faketime", DATES[day], self.binary, *args]

    def run(self, *args, day=1, stdout=subprocess.PIPE, env=None):
        start = time.monotonic()
        done = subprocess.run(self.command(args, day), stdout=stdout, stderr=subprocess.PIPE,
                              env=env or self.env, cwd="/", timeout=30)
        elapsed = time.monotonic() - start
        return done.returncode, done.stdout, elapsed, done.stderr
