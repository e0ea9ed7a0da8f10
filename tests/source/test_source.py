"""The source against what the README says of it: the core folders and
platform/ include what the table under "How the source is laid out" names,
no more and no less."""

import glob
import os
import re
import unittest

SOURCE = os.environ["TAVRIN_SOURCE_DIR"]
# The build's one list of the core folders.
CORE_FOLDERS = os.environ["TAVRIN_CORE_FOLDERS"].split()
SECTION = "## How the source is laid out"
# A row: the folder, what it holds, what it includes.
ROW = re.compile(r"^\| `([a-z]+)/` \|[^|]*\| ([^|]*) \|$")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
ANGLED = re.compile(r"^#include <([^>]+)>", re.M)
# How a row names the system's headers (<unistd.h>, <sys/stat.h>); the C++
# library's own (<cstdint>, <string_view>) any folder may include.
SYSTEM = "the system's headers"
SOURCE_FILES = (".h", ".cpp", ".c", ".S")


def layer_table():
    """{folder: the set of what its row says it includes}, for the rows
    that name what they include."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        text = f.read()
    rows = {}
    for line in text[text.index(SECTION):].splitlines()[1:]:
        if line.startswith("## "):
            break
        row = ROW.match(line)
        if row and row.group(2).strip():
            named = set(re.findall(r"`([^`]+)`", row.group(2)))
            if SYSTEM in row.group(2):
                named.add(SYSTEM)
            rows[row.group(1)] = named
    return rows


def included_layers(folder):
    """What the files of a folder and its subfolders include, as the table
    names it: another folder as `name/`, a platform header as
    `platform/*.h`, a system header as SYSTEM, and where."""
    found = {}
    paths = glob.glob(os.path.join(SOURCE, folder, "**", "*"), recursive=True)
    for path in sorted(p for p in paths if p.endswith(SOURCE_FILES)):
        with open(path) as f:
            text = f.read()
        where = os.path.relpath(path, SOURCE) + ": "
        for header in INCLUDE.findall(text):
            parts = header.split("/")
            if parts[0] == folder:
                continue
            layer = "platform/*.h" if parts[0] == "platform" and len(parts) == 2 else \
                parts[0] + "/" if len(parts) == 2 else header
            found.setdefault(layer, where + header)
        for header in ANGLED.findall(text):
            if "." in header or "/" in header:
                found.setdefault(SYSTEM, where + "<" + header + ">")
    return found


class Layers(unittest.TestCase):
    def test_each_folder_includes_what_its_row_names(self):
        table = layer_table()
        self.assertEqual(sorted(table), sorted(CORE_FOLDERS + ["platform"]),
                         "the README's layer table names the build's core folders and platform/")
        for folder, named in table.items():
            with self.subTest(folder=folder):
                found = included_layers(folder)
                self.assertEqual(set(found), named, found)


# The DOS layer's assembly: a file for each kind of operation, named after
# its platform header (EXEC of the command interpreter after command.h), the
# entry, and the one file of what they all share.
DOS_LAYER = os.path.join(SOURCE, "platform", "dos")
SHARED_FILE = "dos.S"
ENTRY_FILE = "start.S"
KIND_HEADERS = {"exec.S": "command.h"}
GLOBAL = re.compile(r"^\s*\.glob(?:a)?l\s+(.+)$", re.M)
DEFINED = re.compile(r"^\s*([A-Za-z_]\w*)\s*(?::|=)", re.M)
WORD = re.compile(r"\b[A-Za-z_]\w*\b")
# A routine's declaration in dos_call.h, and the heading that names its file.
DECLARED = re.compile(r"^DOS_ROUTINE .*?\b(\w+)\(", re.M)
FILE_HEADING = re.compile(r"^// (\w+\.S)\b", re.M)


# The macros that the layer's files share with the test helpers.
SHARED_MACROS = os.path.join(DOS_LAYER, "program.inc")
MACRO = re.compile(r"^\.macro\s+(\w+)\n(.*?)^\.endm", re.M | re.S)


def assembly_files():
    """{file name: its text with its uses of the shared macros written out,
    and comments, strings and preprocessor lines taken out}, for each .S file
    of the DOS layer."""
    with open(SHARED_MACROS) as f:
        macros = dict(MACRO.findall(f.read()))
    files = {}
    for path in sorted(glob.glob(os.path.join(DOS_LAYER, "*.S"))):
        with open(path) as f:
            text = f.read()
        text = re.sub(r"^\s*(\w+)\s*$", lambda m: macros.get(m[1], m[0]), text, flags=re.M)
        text = re.sub(r"^\s*#.*$", "", text, flags=re.M)
        text = re.sub(r'"(?:[^"\\]|\\.)*"', '""', text)
        text = re.sub(r"#.*$", "", text, flags=re.M)
        files[os.path.basename(path)] = text
    return files


def global_symbols(text):
    return {name.strip() for names in GLOBAL.findall(text) for name in names.split(",")}


def cross_references(files):
    """(user, symbol, owner) for each global symbol of one file that another
    file names; a file's own definition of a name is not a use of another's."""
    owners = {symbol: name for name, text in files.items() for symbol in global_symbols(text)}
    found = []
    for user, text in files.items():
        own = set(DEFINED.findall(text))
        for symbol in sorted(set(WORD.findall(text)) - own):
            owner = owners.get(symbol)
            if owner is not None and owner != user:
                found.append((user, symbol, owner))
    return found


def routines_by_heading():
    """{file named by a heading of dos_call.h: the routines declared under it},
    a heading reaching to the next blank line."""
    with open(os.path.join(DOS_LAYER, "dos_call.h")) as f:
        text = f.read()
    headed = {}
    heading = None
    for line in text.splitlines():
        if not line.strip():
            heading = None
        named = FILE_HEADING.match(line)
        if named:
            heading = named.group(1)
        declared = DECLARED.match(line)
        if declared and heading is not None:
            headed.setdefault(heading, set()).add(declared.group(1))
    return headed


class DosLayer(unittest.TestCase):
    def test_each_assembly_file_is_a_kinds_the_entry_or_the_shared_one(self):
        headers = {os.path.basename(p) for p in glob.glob(os.path.join(SOURCE, "platform", "*.h"))}
        for name in assembly_files():
            if name in (SHARED_FILE, ENTRY_FILE):
                continue
            with self.subTest(file=name):
                self.assertIn(KIND_HEADERS.get(name, name[:-len(".S")] + ".h"), headers)

    def test_only_the_shared_files_symbols_are_used_by_another_file(self):
        files = assembly_files()
        self.assertIn(SHARED_FILE, files)
        uses = cross_references(files)
        # The rule must see the uses that are allowed, or it sees nothing.
        self.assertIn(("exec.S", "psp_segment", SHARED_FILE), uses)
        self.assertEqual([use for use in uses if use[2] != SHARED_FILE], [])

    def test_each_routine_is_declared_under_the_heading_of_its_file(self):
        # A kind's routines are there for the C++ alone, so dos_call.h declares
        # each of them, under its file's name; of the shared file's, those the
        # C++ calls.
        files = assembly_files()
        headed = routines_by_heading()
        self.assertIn("console.S", headed)
        for name, routines in headed.items():
            with self.subTest(file=name):
                self.assertIn(name, sorted(files))
                self.assertLessEqual(routines, global_symbols(files[name]))
        for name, text in files.items():
            if name not in (SHARED_FILE, ENTRY_FILE):
                with self.subTest(file=name):
                    self.assertEqual(global_symbols(text), headed.get(name, set()))
