"""Makes doc/tavrin-dos.png: a real run of TAVRIN.EXE under DOSBox (the help
screen, then a countdown in Thursday's red), its text screen read back from
video memory and drawn with the PC's 8x16 VGA font."""

import gzip
import os
import struct
import zlib

# The tests' machines, on the PYTHONPATH that scripts/screenshot.sh gives.
from machines import dosbox
from tavrin_files import with_settings

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

os.environ.setdefault("TAVRIN_DOS_DIR", os.path.join(ROOT, "build", "dos"))

FONT = "/usr/share/consolefonts/Lat15-VGA16.psf.gz"
OUTPUT = os.path.join(ROOT, "doc", "tavrin-dos.png")
# The 16 colours of the PC's colour text modes, by palette number.
PALETTE = bytes.fromhex("000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa"
                        "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff".replace(" ", ""))


def load_font(path):
    """PSF1: glyph bitmaps, then each glyph's code points up to FFFF."""
    data = gzip.open(path).read()
    assert data[:2] == b"\x36\x04", "not a PSF1 font"
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    by_character = {}
    at, glyph = 4 + count * height, 0
    while at + 1 < len(data) and glyph < count:
        (code,) = struct.unpack_from("<H", data, at)
        at += 2
        if code == 0xFFFF:
            glyph += 1
        elif code != 0xFFFE:
            by_character.setdefault(chr(code), glyphs[glyph])
    return height, by_character


def render(rows, height, font):
    columns = len(rows[0][0])
    blank = bytes(height)
    lines = []
    for chars, attributes in rows:
        cells = [(font.get(bytes([c]).decode("cp437"), blank), a) for c, a in zip(chars, attributes)]
        for y in range(height):
            line = bytearray()
            for glyph, attribute in cells:
                bits = glyph[y]
                for x in range(8):
                    line.append(attribute & 0x0F if bits & (0x80 >> x) else attribute >> 4 & 0x07)
            lines.append(bytes(line))
    return columns * 8, len(rows) * height, lines


def write_png(path, width, height, lines):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + line for line in lines)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", PALETTE))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    machine = dosbox.DosMachine()
    try:
        # Interval 3, checked on Thursday.
        machine.write("TAVRIN.EXE", with_settings(machine.read("TAVRIN.EXE"), p200="3", p204="4"))
        # "@": the dump's own command line is not echoed, so the picture
        # ends with TAVRIN's output.
        machine.run(["CLS", "TAVRIN ?", "TAVRIN", "@SCREEN"], day=4)
        rows = machine.screen()
    finally:
        machine.remove()
    # Down to the last line written, so that the picture ends with the run.
    while rows and not rows[-1][0].strip():
        rows.pop()
    height, font = load_font(FONT)
    write_png(OUTPUT, *render(rows, height, font))
    print(OUTPUT)


main()
