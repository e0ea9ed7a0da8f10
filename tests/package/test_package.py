"""What users get: the installed host program with its manual page, TAVRIN.ZIP
for DOS, the release's version everywhere, a build without the tests, and a
distribution's build with its own flags."""

import datetime
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from unittest import mock

import tavrin_files
from machines import dosbox
from tavrin_files import DATES, created_with

BUILD = os.environ["TAVRIN_BUILD_DIR"]
SOURCE = os.environ["TAVRIN_SOURCE_DIR"]
VERSION = os.environ["TAVRIN_VERSION"]
RELEASE_DATE = os.environ["TAVRIN_RELEASE_DATE"]
PACKAGE = os.path.join(BUILD, "dos", "TAVRIN.ZIP")
ERROR_LINE = tavrin_files.TRAP + " 28    0"
FIRST_RUN_LINE = tavrin_files.FIRST_RUN[0].encode()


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
        self.assertIn(FIRST_RUN_LINE, done.stdout)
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
                       b"access denied", b"8088", b"DOS 3.0", b"15 KB", b"LICENSE.TXT",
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

        with open(os.path.join(build, "CMakeCache.txt")) as f:
            self.assertIn("CMAKE_BUILD_TYPE:STRING=Release\n", f.read())

        done = subprocess.run(["faketime", DATES[2], os.path.join(build, "tavrin")],
                              capture_output=True, env=dict(os.environ, TZ="UTC"), timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertIn(FIRST_RUN_LINE, done.stdout)

        with mock.patch.dict(os.environ, TAVRIN_DOS_DIR=os.path.join(build, "dos")):
            machine = dosbox.DosMachine(self, tavrin_at=None)
            machine.put(os.path.join(build, "dos", "TAVRIN.EXE"), "TAVRIN.EXE")
            machine.run(["TAVRIN > OUT.TXT"], day=2)
        self.assertIn(FIRST_RUN_LINE, machine.read("OUT.TXT"))


# Fedora's packaging flags, with -O3 for -O2, and its linker flags but the
# -specs= files, which only Fedora has.
PACKAGER_CXXFLAGS = (
    "-O3 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall "
    "-Werror=format-security -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS "
    "-fstack-protector-strong -m64 -mtune=generic -fasynchronous-unwind-tables "
    "-fstack-clash-protection -fcf-protection -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer")
PACKAGER_LDFLAGS = "-Wl,-z,relro -Wl,--as-needed -Wl,-z,now -Wl,--build-id=sha1"
# A time no commit of TAVRIN has: 9 September 2001, 01:46:40 UTC.
GIVEN_EPOCH = 1000000000


def git(*arguments, cwd=SOURCE):
    return subprocess.run(["git", "-C", cwd, *arguments], capture_output=True, text=True)


def in_git_checkout(folder):
    top = git("rev-parse", "--show-toplevel", cwd=folder)
    return top.returncode == 0 and os.path.realpath(top.stdout.strip()) == os.path.realpath(folder)


def zip_times(data):
    """Every entry's time in a zip, and in the zips it holds."""
    times = set()
    with zipfile.ZipFile(io.BytesIO(data)) as package:
        for info in package.infolist():
            times.add(info.date_time)
            if info.filename.endswith(".ZIP"):
                times |= zip_times(package.read(info))
    return times


def dos_time(epoch):
    """A time as a zip entry holds it: UTC, to the even second below."""
    moment = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    return moment.timetuple()[:5] + (moment.second - moment.second % 2,)


@unittest.skipUnless(os.path.exists(PACKAGE), "the DOS package was not built")
class PackagerBuild(unittest.TestCase):
    """A distribution builds in a folder of its own, at another time, with its
    flags, a compiler that turns on CET by default (as Ubuntu's does) and
    BUILD_TESTING=OFF; the DOS program and its package come out as in the
    plain build of the same source."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tavrin-packager-")
        cls.source = os.path.join(cls.work, "source")
        cls.build = os.path.join(cls.work, "build")
        cls.in_git = in_git_checkout(SOURCE)
        # The source as it stands, tracked files alone, with git's history,
        # and a file that nobody committed.
        if cls.in_git:
            shutil.copytree(os.path.join(SOURCE, ".git"), os.path.join(cls.source, ".git"),
                            symlinks=True)
            for name in git("ls-files").stdout.splitlines():
                if os.path.isfile(os.path.join(SOURCE, name)):
                    os.makedirs(os.path.dirname(os.path.join(cls.source, name)), exist_ok=True)
                    shutil.copy2(os.path.join(SOURCE, name), os.path.join(cls.source, name))
        else:
            shutil.copytree(SOURCE, cls.source, ignore=shutil.ignore_patterns("build*"))
        with open(os.path.join(cls.source, "run", "notes.txt"), "w") as f:
            f.write("not committed\n")

        compiler = os.path.join(cls.work, "cet-g++")
        with open(compiler, "w") as f:
            f.write('#!/bin/sh\nexec g++ -fcf-protection "$@"\n')
        os.chmod(compiler, 0o755)
        env = dict(os.environ, CXX=compiler, CXXFLAGS=PACKAGER_CXXFLAGS,
                   CFLAGS=PACKAGER_CXXFLAGS.replace(" -Wp,-D_GLIBCXX_ASSERTIONS", ""),
                   LDFLAGS=PACKAGER_LDFLAGS)
        cls.configured = subprocess.run(
            ["cmake", "-S", cls.source, "-B", cls.build, "-DBUILD_TESTING=OFF",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
             "-DTAVRIN_REQUIRE_DOS=ON"], env=env, capture_output=True, text=True, check=True)
        # The DOS program and the package alone, twice: as the commit
        # dates it, and at a time SOURCE_DATE_EPOCH gives.
        build = ["cmake", "--build", cls.build, "-j", str(os.cpu_count() or 2),
                 "--target", "dos_package"]
        subprocess.run(build, env=env, capture_output=True, check=True)
        cls.package = cls.read(os.path.join("dos", "TAVRIN.ZIP"))
        os.remove(os.path.join(cls.build, "dos", "TAVRIN.ZIP"))
        subprocess.run(build, env=dict(env, SOURCE_DATE_EPOCH=str(GIVEN_EPOCH)),
                       capture_output=True, check=True)
        cls.dated_package = cls.read(os.path.join("dos", "TAVRIN.ZIP"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, True)

    @classmethod
    def read(cls, name):
        with open(os.path.join(cls.build, name), "rb") as f:
            return f.read()

    def test_tavrin_exe_and_the_package_are_those_of_the_plain_build(self):
        with open(os.path.join(BUILD, "dos", "TAVRIN.EXE"), "rb") as f:
            self.assertEqual(self.read(os.path.join("dos", "TAVRIN.EXE")), f.read())
        with open(PACKAGE, "rb") as f:
            self.assertEqual(self.package, f.read())

    def test_every_entry_carries_the_date_of_the_release(self):
        if os.environ.get("SOURCE_DATE_EPOCH"):
            expected = int(os.environ["SOURCE_DATE_EPOCH"])
        elif self.in_git:
            expected = int(git("log", "-1", "--format=%ct").stdout)
        else:
            expected = datetime.datetime.fromisoformat(RELEASE_DATE + "T00:00:00+00:00").timestamp()
        self.assertEqual(zip_times(self.package), {dos_time(expected)})
        self.assertEqual(zip_times(self.dated_package), {dos_time(GIVEN_EPOCH)})

    def test_only_committed_files_are_shipped(self):
        with zipfile.ZipFile(io.BytesIO(self.package)) as package:
            sources = zipfile.ZipFile(io.BytesIO(package.read("SOURCE/TAVRIN/SOURCES.ZIP")))
        names = sorted(sources.namelist())
        self.assertIn("CMakeLists.txt", names)
        if self.in_git:
            self.assertNotIn("run/notes.txt", names)
            tracked = git("ls-files", cwd=self.source).stdout.splitlines()
            self.assertEqual(names, sorted(tracked))
        else:
            self.assertIn("run/notes.txt", names)

    def test_the_host_program_takes_the_packagers_flags(self):
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            commands = [entry["command"] for entry in json.load(f)
                        if entry["file"].endswith("platform/posix/main.cpp")]
        self.assertEqual(len(commands), 1, commands)
        self.assertIn("-O3", commands[0])
        self.assertIn("-fcf-protection ", commands[0])

    def test_nothing_of_the_tests_is_built_or_looked_for(self):
        targets = subprocess.run(["cmake", "--build", self.build, "--target", "help"],
                                 capture_output=True, text=True, check=True).stdout
        for target in ["tavrin", "tavrin_dos", "dos_package"]:
            self.assertIn(f"... {target}\n", targets)
        for target in ["scenario_tests", "dos_chkdsk_stub", "dos_free_memory", "fuzz_run",
                       "faulty_io", "dosbox_x_modules"]:
            self.assertNotIn(f"... {target}\n", targets)
        with open(os.path.join(self.build, "CMakeCache.txt")) as f:
            cache = f.read()
        self.assertIn("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n", cache)
        for looked_for in ["GTest_DIR", "TAVRIN_DOSBOX:", "TAVRIN_QEMU:", "TAVRIN_NPM:",
                           "TAVRIN_CLANGXX:"]:
            self.assertNotIn(looked_for, cache)


class DosCompilerCheck(unittest.TestCase):
    def test_a_clang_without_the_msp430_target_is_named_with_its_own_message(self):
        work = tempfile.mkdtemp(prefix="tavrin-dos-check-")
        self.addCleanup(shutil.rmtree, work, True)
        compiler = os.path.join(work, "no430-clang++")
        with open(compiler, "w") as f:
            f.write('#!/bin/sh\nfor a; do [ "$a" = --target=msp430 ] && '
                    '{ echo "no430-clang++: sorry, no MSP430 here" >&2; exit 1; }; done\n'
                    'exec clang++ "$@"\n')
        os.chmod(compiler, 0o755)
        configured = subprocess.run(
            ["cmake", "-S", SOURCE, "-B", os.path.join(work, "build"), "-DBUILD_TESTING=OFF",
             "-DTAVRIN_REQUIRE_DOS=ON", f"-DTAVRIN_DOS_CLANG={compiler}"],
            capture_output=True, text=True)
        said = re.sub(r"\s+", " ", configured.stdout + configured.stderr)
        self.assertNotEqual(configured.returncode, 0)
        # The command it tried, the compiler's own words, and how to name another.
        self.assertIn(f"{compiler} --target=msp430", said)
        self.assertIn("no430-clang++: sorry, no MSP430 here", said)
        self.assertIn("TAVRIN_DOS_CLANG", said)


if __name__ == "__main__":
    unittest.main()
