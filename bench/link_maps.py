"""Where the bytes of a TAVRIN.EXE go, from its link map TAVRIN.EXE.map:
the image's input sections summed by the part of the source they come from.
1.0.4's 386 program, linked with link-time optimisation, had 336 bytes of
header, 2908 + 1904 of C++ (core and DOS layer as one), 1147 + 66 of
assembly and 5 of padding."""

import collections
import re

# An input section of the image, its name and its size, the object file
# after them; a long name puts the rest on the next line.
SECTION = re.compile(r"^ (\.\S+|\*fill\*)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)(?:[ \t]+(\S+))?", re.M)
PARTS = ("core", "DOS layer, C++", "DOS layer, assembly", "runtime helpers", "padding")


def part_of(section, path):
    if section == "*fill*":
        return "padding"
    source = re.sub(r"^.*/dos_objects/[^/]+/", "", path)
    if source.startswith("tools/msp430_to_8086/"):
        return "runtime helpers"
    if source.startswith("platform/"):
        return "DOS layer, assembly" if source.endswith(".S.o") else "DOS layer, C++"
    return "core"


def breakdown(map_path):
    """{(part, "code" or "data"): bytes} of the image, and the header's bytes."""
    text = open(map_path).read()
    image = text[text.index("\n.image"):text.index("image_end = .")]
    sizes = collections.Counter()
    for section, size, path in SECTION.findall(image):
        kind = "code" if section.startswith(".text") else "data"
        sizes[part_of(section, path or ""), kind] += int(size, 16)
    header = int(re.search(r"^\.header\s+0x[0-9a-f]+\s+0x([0-9a-f]+)", text, re.M).group(1), 16)
    return sizes, header


def table(maps):
    """Rows of part, then code and data bytes of each map's program."""
    found = {name: breakdown(path) for name, path in maps.items()}
    rows = [("header", *[f"{header}" for _, header in found.values()])]
    for part in PARTS:
        cells = [f"{sizes[part, 'code']} + {sizes[part, 'data']}" if sizes[part, "code"] or
                 sizes[part, "data"] else "-" for sizes, _ in found.values()]
        if any(cell != "-" for cell in cells):
            rows.append((part, *cells))
    rows.append(("file", *[f"{header + sum(sizes.values())}" for sizes, header in found.values()]))
    return ("bytes, code + data", *found), rows
