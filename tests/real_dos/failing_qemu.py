#!/usr/bin/env python3
"""A stand-in for qemu-system-i386 in the tests of the boot harness itself:
it starts the real QEMU (REAL_QEMU), but some boots get a floppy A: that
does not boot. FAILING_QEMU_BOOTS names a file that counts the boots;
FAILING_QEMU_FAILS says which fail (first, every or none), and
FAILING_QEMU_SECTOR how: "exit", a boot sector that ends QEMU through its
debug-exit port, or "hang", one that stops the processor."""

import os
import sys

# Boot sectors, signature at 510: mov al,10h / out 0F4h,al (QEMU ends with
# status 21h), or cli / hlt / jmp back to the hlt.
SECTORS = {"exit": bytes([0xB0, 0x10, 0xE6, 0xF4, 0xFA, 0xF4, 0xEB, 0xFD]),
           "hang": bytes([0xFA, 0xF4, 0xEB, 0xFD])}

arguments = sys.argv[1:]
counter = os.environ["FAILING_QEMU_BOOTS"]
boots = int(open(counter).read()) + 1 if os.path.exists(counter) else 1
with open(counter, "w") as f:
    f.write(str(boots))

fails = os.environ["FAILING_QEMU_FAILS"]
if fails == "every" or (fails == "first" and boots == 1):
    floppy = next(option.split(",")[0][len("file="):] for option in arguments
                  if option.startswith("file=") and "if=floppy,index=0" in option)
    sector = SECTORS[os.environ["FAILING_QEMU_SECTOR"]].ljust(510, b"\0") + b"\x55\xAA"
    with open(floppy, "r+b") as f:
        f.write(sector)
os.execv(os.environ["REAL_QEMU"], [os.environ["REAL_QEMU"], *arguments])
