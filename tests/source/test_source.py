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
