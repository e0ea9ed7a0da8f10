/* A .COM: one segment from offset 0x100, the start-up first. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)
SECTIONS {
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { __bss_start = .; *(.bss .bss.*) *(COMMON) . = ALIGN(2); __bss_end = .; }
  .stack (NOLOAD) : { *(.stack) }
  /DISCARD/ : { *(.note.*) *(.comment) *(.eh_frame) }
}
