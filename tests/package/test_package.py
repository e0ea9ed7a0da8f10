"""What users get: the installed host program with its manual page, and
TAVRIN.ZIP for DOS."""

import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from tavrin_files import DATES, created_with

BUILD = os.environ["TAVRIN_BUILD_DIR"]


class Install(unittest.TestCase):
    def test_installed_program_and_manual_page(self):
        prefix = tempfile.mkdtemp(prefix="tavrin-prefix-")
        self.addCleanup(shutil.rmtree, prefix, True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       capture_output=True)
        program = os.path.join(prefix, "bin", "tavrin")
        manual = os.path.join(prefix, "share", "man", "man1", "tavrin.1")
        self.assertTrue(os.access(program, os.X_OK))
        lint = subprocess.run(["mandoc", "-T", "lint", manual], capture_output=True, text=True)
        self.assertEqual((lint.returncode, lint.stdout + lint.stderr), (0, ""))

        done = subprocess.run(["faketime", DATES[4], program], capture_output=True,
                              env=dict(os.environ, TZ="UTC"), cwd="/", timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"default 3 day frequency", done.stdout)
        with open(os.path.join(prefix, "bin", "TAVRIN.EXE"), "rb") as f:
            self.assertEqual(f.read(), created_with(p200="3", p204="4"))


@unittest.skipUnless(os.path.exists(os.path.join(BUILD, "dos", "TAVRIN.EXE")),
                     "the DOS program was not built")
class DosPackage(unittest.TestCase):
    def test_zip_holds_the_program_and_a_dos_text(self):
        with zipfile.ZipFile(os.path.join(BUILD, "dos", "TAVRIN.ZIP")) as package:
            self.assertEqual(sorted(package.namelist()), ["TAVRIN.EXE", "TAVRIN.TXT"])
            with open(os.path.join(BUILD, "dos", "TAVRIN.EXE"), "rb") as f:
                self.assertEqual(package.read("TAVRIN.EXE"), f.read())
            text = package.read("TAVRIN.TXT")
        self.assertTrue(text.endswith(b"\r\n"))
        lines = text[:-2].split(b"\r\n")
        for number, line in enumerate(lines, 1):
            self.assertNotIn(b"\n", line, f"line {number} has a bare line feed")
            self.assertNotIn(b"\r", line, f"line {number} has a bare carriage return")
            self.assertLessEqual(len(line), 78, f"line {number} is too wide")
            self.assertTrue(all(32 <= c < 127 for c in line), f"line {number} is not plain ASCII")
        for needed in [b"AUTOEXEC.BAT", b"TAVRIN O", b"ERRORLEVEL", b"write-protected",
                       b"access denied"]:
            self.assertIn(needed, text)


if __name__ == "__main__":
    unittest.main()
