/* A tiny-model DOS program: code, data, stack and the contents buffer share
   one segment. The file is a 512-byte MZ header followed by the image; every
   header byte after the fixed fields is zero, so the settings and a long
   command tail can live in that padding. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

HEADER_SIZE = 512;
STACK_SIZE = 2048;
/* The largest settings contents read at start-up; the buffer follows the stack. */
CONTENTS_LIMIT = 32766;
SEGMENT_SIZE = 0x10000;

SECTIONS
{
  /* The header's own addresses are never used; they lie outside the segment. */
  .header 0x20000 : AT(0)
  {
    SHORT(0x5A4D)                                   /* "MZ" */
    SHORT((HEADER_SIZE + image_end) % 512)          /* bytes in the last page */
    SHORT((HEADER_SIZE + image_end + 511) / 512)    /* pages in the file */
    SHORT(0)                                        /* relocations */
    SHORT(HEADER_SIZE / 16)                         /* header paragraphs */
    SHORT((stack_top - image_end + 15) / 16)        /* least memory past the image */
    SHORT((stack_top - image_end + 15) / 16)        /* the most: DOS gives no more */
    SHORT(0)                                        /* SS, relative to the image */
    SHORT(stack_top)                                /* SP */
    SHORT(0)                                        /* checksum */
    SHORT(_start)                                   /* IP */
    SHORT(0)                                        /* CS, relative to the image */
    SHORT(0x1C)                                     /* relocation table offset */
    SHORT(0)                                        /* overlay */
    header_fields_end = .;
    FILL(0)
    . = HEADER_SIZE;
  }

  .image 0 : AT(HEADER_SIZE)
  {
    *(.text.start)
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    image_end = .;
  }

  .bss (NOLOAD) :
  {
    bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    . += STACK_SIZE;
    stack_top = .;
  }

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.fini_array*) }
}

ASSERT(header_fields_end - ADDR(.header) == 28, "the MZ header's fixed fields must be 28 bytes")
ASSERT(SIZEOF(.header) == HEADER_SIZE, "the MZ header must be 512 bytes")
ASSERT(stack_top + CONTENTS_LIMIT <= SEGMENT_SIZE,
       "code, data, stack and contents buffer must fit one 64 KiB segment")
