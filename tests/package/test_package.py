"""What users get: the installed host program with its manual page, TAVRIN.ZIP
for DOS, the release's version everywhere, and a build without the tests."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from tavrin_files import DATES, created_with

BUILD = os.environ["TAVRIN_BUILD_DIR"]
SOURCE = os.environ["TAVRIN_SOURCE_DIR"]
VERSION = os.environ["TAVRIN_VERSION"]
RELEASE_DATE = os.environ["TAVRIN_RELEASE_DATE"]
PACKAGE = os.path.join(BUILD, "dos", "TAVRIN.ZIP")
ERROR_LINE = "There has been an error.  Please notify author of these numbers:  28    0"


def dos_lines(text):
    """The lines of a DOS text file, which ends every line with CR LF."""
    assert text.endswith(b"\r\n"), "the last line has no CR LF"
    lines = text[:-2].split(b"\r\n")
    for number, line in enumerate(lines, 1):
        assert b"\n" not in line and b"\r" not in line, f"line {number}: a bare line end"
    return [line.decode("ascii") for line in lines]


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
        shown = subprocess.run(["mandoc", "-T", "ascii", manual], capture_output=True, text=True,
                               check=True).stdout
        # The error line as the program prints it: whole, both blanks after "error.".
        self.assertIn(ERROR_LINE, [line.strip() for line in shown.splitlines()])
        for needed in ["version " + VERSION, "Linux", "MIT"]:
            self.assertIn(needed, re.sub(r".\x08", "", shown))

        done = subprocess.run(["faketime", DATES[4], program], capture_output=True,
                              env=dict(os.environ, TZ="UTC"), cwd="/", timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"default 3 day frequency", done.stdout)
        with open(os.path.join(prefix, "bin", "TAVRIN.EXE"), "rb") as f:
            self.assertEqual(f.read(), created_with(p200="3", p204="4"))


class Release(unittest.TestCase):
    def test_one_version_and_date_in_every_document(self):
        with open(os.path.join(SOURCE, "README.md")) as f:
            self.assertIn(f"version {VERSION}", f.read())
        with open(os.path.join(SOURCE, "NEWS")) as f:
            self.assertTrue(f.readline().startswith(f"TAVRIN {VERSION}, "))
        with open(os.path.join(BUILD, "doc", "TAVRIN.TXT")) as f:
            self.assertIn(f"Version {VERSION} of {RELEASE_DATE}.", f.read())
        self.assertRegex(RELEASE_DATE, r"^\d{4}-\d{2}-\d{2}$")

    def test_licence_named_everywhere(self):
        with open(os.path.join(SOURCE, "LICENSE")) as f:
            self.assertEqual(f.readline().strip(), "MIT License")
        for document in [os.path.join(SOURCE, "README.md"), os.path.join(BUILD, "doc", "TAVRIN.TXT"),
                         os.path.join(BUILD, "doc", "tavrin.1"), os.path.join(BUILD, "doc", "TAVRIN.LSM")]:
            with self.subTest(document=os.path.basename(document)):
                with open(document) as f:
                    self.assertIn("MIT", f.read())


@unittest.skipUnless(os.path.exists(os.path.join(BUILD, "dos", "TAVRIN.EXE")),
                     "the DOS program was not built")
class DosPackage(unittest.TestCase):
    LAYOUT = ["APPINFO/TAVRIN.LSM", "BIN/TAVRIN.EXE", "DOC/TAVRIN/LICENSE.TXT",
              "DOC/TAVRIN/NEWS.TXT", "DOC/TAVRIN/TAVRIN.TXT", "SOURCE/TAVRIN/SOURCES.ZIP"]
    SHORT_NAME = re.compile(r"^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$")
    LSM_FIELDS = ["Title", "Version", "Entered-date", "Description", "Keywords", "Author",
                  "Maintained-by", "Primary-site", "Platforms", "Copying-policy"]

    def setUp(self):
        self.package = zipfile.ZipFile(PACKAGE)
        self.addCleanup(self.package.close)

    def test_layout_of_short_names_and_deflate(self):
        self.assertEqual(sorted(self.package.namelist()), self.LAYOUT)
        for info in self.package.infolist():
            with self.subTest(name=info.filename):
                for part in info.filename.split("/"):
                    self.assertRegex(part, self.SHORT_NAME)
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED)
        with open(os.path.join(BUILD, "dos", "TAVRIN.EXE"), "rb") as f:
            self.assertEqual(self.package.read("BIN/TAVRIN.EXE"), f.read())

    def test_description_holds_every_field_in_order(self):
        lines = dos_lines(self.package.read("APPINFO/TAVRIN.LSM"))
        self.assertEqual((lines[0], lines[-1]), ("Begin3", "End"))
        fields = [line.split(":", 1) for line in lines[1:-1]]
        self.assertEqual([name for name, _ in fields], self.LSM_FIELDS)
        values = {name: value.strip() for name, value in fields}
        self.assertEqual(values["Title"], "TAVRIN")
        self.assertEqual(values["Version"], VERSION)
        self.assertEqual(values["Entered-date"], RELEASE_DATE)
        self.assertEqual(values["Platforms"], "DOS")
        self.assertIn("MIT", values["Copying-policy"])
        self.assertTrue(all(values.values()), values)

    def test_documents_are_plain_dos_text(self):
        for name in ["DOC/TAVRIN/TAVRIN.TXT", "DOC/TAVRIN/LICENSE.TXT", "DOC/TAVRIN/NEWS.TXT"]:
            with self.subTest(name=name):
                for number, line in enumerate(dos_lines(self.package.read(name)), 1):
                    self.assertLessEqual(len(line), 78, f"line {number} is too wide")
                    self.assertTrue(all(32 <= ord(c) < 127 for c in line),
                                    f"line {number} is not plain ASCII")
        manual = self.package.read("DOC/TAVRIN/TAVRIN.TXT")
        for needed in [b"AUTOEXEC.BAT", b"TAVRIN O", b"ERRORLEVEL", b"write-protected",
                       b"access denied", b"80386", b"DOS 3.0", b"14 KB", b"LICENSE.TXT",
                       b"This file holds TAVRIN's settings.", VERSION.encode()]:
            self.assertIn(needed, manual)

    def test_source_of_this_release(self):
        path = os.path.join(tempfile.mkdtemp(prefix="tavrin-sources-"), "SOURCES.ZIP")
        self.addCleanup(shutil.rmtree, os.path.dirname(path), True)
        with open(path, "wb") as f:
            f.write(self.package.read("SOURCE/TAVRIN/SOURCES.ZIP"))
        with zipfile.ZipFile(path) as sources:
            names = set(sources.namelist())
            for needed in ["CMakeLists.txt", "LICENSE", "NEWS", "README.md", "run/driver.cpp",
                           "platform/dos/start.S", "doc/TAVRIN.TXT.in", "scripts/build.sh"]:
                self.assertIn(needed, names)
            for name in names:
                with self.subTest(name=name), open(os.path.join(SOURCE, name), "rb") as f:
                    self.assertEqual(sources.read(name), f.read())


class BuildWithoutTests(unittest.TestCase):
    def test_both_programs_are_built_and_run_without_googletest(self):
        build = tempfile.mkdtemp(prefix="tavrin-build-")
        self.addCleanup(shutil.rmtree, build, True)
        configured = subprocess.run(
            ["cmake", "-S", SOURCE, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
             "-DTAVRIN_REQUIRE_DOS=ON"], capture_output=True, text=True, check=True)
        self.assertIn("The tests are left out", configured.stdout + configured.stderr)
        subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2)],
                       capture_output=True, check=True)

        done = subprocess.run(["faketime", DATES[2], os.path.join(build, "tavrin")],
                              capture_output=True, env=dict(os.environ, TZ="UTC"), timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"default 3 day frequency", done.stdout)

        os.environ["TAVRIN_DOS_DIR"] = os.path.join(build, "dos")
        sys.path.insert(0, os.path.join(SOURCE, "tests", "dos"))
        import dosbox
        machine = dosbox.DosMachine(self, tavrin_at=None)
        machine.put(os.path.join(build, "dos", "TAVRIN.EXE"), "TAVRIN.EXE")
        machine.run(["TAVRIN > OUT.TXT"], day=2)
        self.assertIn(b"default 3 day frequency", machine.read("OUT.TXT"))


if __name__ == "__main__":
    unittest.main()
