"""The folder of a DOS machine's files, drive C: of DOSBox or the hard disk
of a real DOS under QEMU: what the machines of the tests share."""

import os
import shutil
import subprocess
import tempfile

from machines.build import built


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
            self.put(built("TAVRIN.EXE"), tavrin_at)
        if os.path.exists(built("SCREEN.EXE")):
            self.put(built("SCREEN.EXE"), "SCREEN.EXE")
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
