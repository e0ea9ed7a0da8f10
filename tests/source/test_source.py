"""The source against what the README says of it: the core folders and
platform/ include what the table under "How the source is laid out" names,
no more and no less; the DOS layer's files against dos_call.h, where its
routines and its calling convention are stated; the README's benchmark
figures against the benchmark's latest run."""

import glob
import importlib
import os
import re
import sys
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


# The MSP430's EABI, which clang's code follows: the argument words in R12 to
# R15, a result in R12 with a 32-bit one's upper word in R13, R4 to R10 kept
# by the routine called, R11 to R15 not.
EABI_ARGUMENTS = (12, 13, 14, 15)
EABI_RESULT = (12, 13)
EABI_KEPT = (4, 5, 6, 7, 8, 9, 10)
EABI_CHANGED = (11, 12, 13, 14, 15)
# The translator's own registers, which hold no MSP430 register.
TRANSLATOR_SCRATCH = {"AX", "BP"}
TRANSLATOR_DIR = os.path.join(SOURCE, "tools", "msp430_to_8086")
# A row of dos_call.h's table of the convention, its registers as words.
CONVENTION_ROW = re.compile(r"^//   (arguments|result|kept|changed) +(.+)$", re.M)
# A name of call_registers.inc, and what the assembly gets for it.
REGISTER_NAME = re.compile(r"^#define (\w+) (\S+)$", re.M)
# The assembly's use of such a name.
CONVENTION_NAME = re.compile(r"\b(?:ARGUMENT_WORD_\d+|RESULT_\w*WORD)\b")
# The runtime's memory words, a word line each.
RUNTIME_WORD = re.compile(r"^\s*word\s+(\w+)$", re.M)
MEMORY_WORD = re.compile(r"\b__msp_r\d+\b")


def read(*path):
    with open(os.path.join(SOURCE, *path)) as f:
        return f.read()


def translator():
    """The translator's instruction table, where its register map is, as its
    command line loads it."""
    if TRANSLATOR_DIR not in sys.path:
        sys.path.insert(0, TRANSLATOR_DIR)
    return importlib.import_module("instructions")


def on_the_8086(module, registers):
    """Where the translator keeps each of the MSP430's registers: an 8086
    register, named in capitals as dos_call.h names it, or a memory word."""
    places = []
    for register in registers:
        if register in module.MAPPED:
            places.append(module.MAPPED[register].upper())
        else:
            assert register in module.SLOTS, f"the translator has no place for R{register}"
            places.append(f"__msp_r{register}")
    return places


def as_assembly(place):
    """A place as GNU as names it: %bx for BX, a memory word as it is."""
    return place if MEMORY_WORD.fullmatch(place) else "%" + place.lower()


class CallingConvention(unittest.TestCase):
    def setUp(self):
        self.translator = translator()
        self.table = {row: places.split() for row, places in
                      CONVENTION_ROW.findall(read("platform", "dos", "dos_call.h"))}

    def test_the_translators_register_map_makes_the_convention_of_dos_call_h(self):
        self.assertEqual(sorted(self.table), ["arguments", "changed", "kept", "result"])
        self.assertEqual(self.table["arguments"], on_the_8086(self.translator, EABI_ARGUMENTS))
        self.assertEqual(self.table["result"], on_the_8086(self.translator, EABI_RESULT))
        self.assertEqual(sorted(self.table["kept"]),
                         sorted(on_the_8086(self.translator, EABI_KEPT)))
        self.assertEqual(sorted(self.table["changed"]),
                         sorted(TRANSLATOR_SCRATCH | set(on_the_8086(self.translator,
                                                                     EABI_CHANGED))))
        mapped = {name.upper() for name in self.translator.MAPPED.values()}
        self.assertFalse(TRANSLATOR_SCRATCH & mapped)

    def test_the_runtime_has_a_word_for_each_register_kept_in_memory(self):
        words = RUNTIME_WORD.findall(read("tools", "msp430_to_8086", "runtime.S"))
        self.assertEqual(sorted(words), sorted(f"__msp_r{r}" for r in self.translator.SLOTS))

    def test_the_assemblys_names_are_the_convention_of_dos_call_h(self):
        names = dict(REGISTER_NAME.findall(read("platform", "dos", "call_registers.inc")))
        arguments = [names[f"ARGUMENT_WORD_{number}"] for number in range(1, 5)]
        self.assertEqual(arguments, [as_assembly(place) for place in self.table["arguments"]])
        result = [names["RESULT_WORD"], names["RESULT_HIGH_WORD"]]
        self.assertEqual(result, [as_assembly(place) for place in self.table["result"]])

    def test_the_assembly_reaches_the_memory_words_by_their_names_alone(self):
        # The routines that the C++ calls, the runtime's too, go through
        # call_registers.inc, so that the convention's words are named
        # once; the runtime's word lines, which define the words, name them.
        paths = glob.glob(os.path.join(DOS_LAYER, "*.S")) + [
            os.path.join(DOS_LAYER, "program.inc"), os.path.join(TRANSLATOR_DIR, "runtime.S")
        ] + glob.glob(os.path.join(SOURCE, "tests", "dos_helpers", "*.S"))
        self.assertGreater(len(paths), 10)
        for path in paths:
            with open(path) as f:
                code = RUNTIME_WORD.sub("", re.sub(r"#.*$", "", f.read(), flags=re.M))
            with self.subTest(file=os.path.relpath(path, SOURCE)):
                self.assertEqual(MEMORY_WORD.findall(code), [])

    def test_the_runtime_takes_its_names_of_the_convention_from_call_registers_inc(self):
        runtime = read("tools", "msp430_to_8086", "runtime.S")
        self.assertIn('#include "platform/dos/call_registers.inc"', runtime)
        names = {name for name, _ in REGISTER_NAME.findall(read("platform", "dos",
                                                                "call_registers.inc"))}
        used = set(CONVENTION_NAME.findall(runtime))
        self.assertIn("ARGUMENT_WORD_4", used)
        self.assertLessEqual(used, names)


def tables(text):
    """The markdown tables of a text, each as its lines."""
    found, current = [], []
    for line in text.splitlines() + [""]:
        if line.startswith("|"):
            current.append(line)
        elif current:
            found.append(current)
            current = []
    return found


class Benchmarks(unittest.TestCase):
    """The README's figures are the benchmark's latest run: bench/run.sh
    writes its tables to bench/latest.md, and the README shows those."""

    def test_the_readmes_tables_are_the_benchmarks_latest(self):
        with open(os.path.join(SOURCE, "README.md")) as f:
            readme = f.read()
        with open(os.path.join(SOURCE, "bench", "latest.md")) as f:
            latest = tables(f.read())
        section = readme[readme.index("## Benchmarks"):]
        section = section[:section.index("\n## ", 1)] if "\n## " in section[1:] else section
        self.assertEqual(len(latest), 2)
        self.assertEqual(tables(section), latest)
