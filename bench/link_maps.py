"""Where the bytes of a TAVRIN.EXE go, from its link map TAVRIN.EXE.map:
the image's input sections summed by the part of the source they come from.
1.1.0's, each C++ file translated on its own, had 336 bytes of header,
3692 + 1867 of the core's C++, 1517 + 9 of the DOS layer's C++, 1086 + 53
of assembly, 450 of runtime helpers and 25 of padding. Since the C++ is
generated as one, the core and the DOS layer's C++ are one part."""

import collections
import re

# An input section of the image, its name and its size, the object file
# after them; a long name puts the rest on the next line.
SECTION = re.compile(r"^ (\.\S+|\*fill\*)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)(?:[ \t]+(\S+))?", re.M)
PARTS = ("C++, core and DOS layer", "DOS layer, assembly", "runtime helpers", "padding")


def part_of(section, path):
    if section == "*fill*":
        return "padding"
    source = re.sub(r"^.*/dos_objects/[^/]+/", "", path)
    if source.startswith("tools/msp430_to_8086/"):
        return "runtime helpers"
    if source.startswith("platform/"):
        return "DOS layer, assembly"
    return "C++, core and DOS layer"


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
