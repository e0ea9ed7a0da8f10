"""The source against what the README says of it: the folders of the core
include what the table under "How the source is laid out" names, no more
and no less."""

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


def layer_table():
    """{folder: the set of what its row says it includes}, for the rows
    that name folders (the platform's is "the system")."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        text = f.read()
    rows = {}
    for line in text[text.index(SECTION):].splitlines()[1:]:
        if line.startswith("## "):
            break
        row = ROW.match(line)
        if row and "`" in row.group(2):
            rows[row.group(1)] = set(re.findall(r"`([^`]+)`", row.group(2)))
    return rows


def included_layers(folder):
    """What the files of a folder include, as the table names it: another
    folder as `name/`, a platform header as `platform/*.h`, and where."""
    found = {}
    for path in sorted(glob.glob(os.path.join(SOURCE, folder, "*.h")) +
                       glob.glob(os.path.join(SOURCE, folder, "*.cpp"))):
        with open(path) as f:
            for header in INCLUDE.findall(f.read()):
                parts = header.split("/")
                if parts[0] == folder:
                    continue
                layer = "platform/*.h" if parts[0] == "platform" and len(parts) == 2 else \
                    parts[0] + "/" if len(parts) == 2 else header
                found.setdefault(layer, os.path.relpath(path, SOURCE) + ": " + header)
    return found


class Layers(unittest.TestCase):
    def test_each_core_folder_includes_what_its_row_names(self):
        table = layer_table()
        self.assertEqual(sorted(table), sorted(CORE_FOLDERS),
                         "the README's layer table names the build's core folders")
        for folder, named in table.items():
            with self.subTest(folder=folder):
                found = included_layers(folder)
                self.assertEqual(set(found), named, found)
