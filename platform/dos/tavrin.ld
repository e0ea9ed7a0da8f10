/* A tiny-model DOS program: code, data and stack share one segment. The file
   is a 336-byte MZ header followed by the image; every header byte after the
   fixed fields is zero, so the settings and a long command tail can live in
   that padding. The header asks DOS for exactly the image and the stack, so
   that the program loads wherever that fits; the settings file's contents
   get a memory block of their own. The link makes an ELF file, so that
   --gc-sections and string merging work; the program is its loadable bytes
   by their load addresses, header first (objcopy -O binary). */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

/* 21 paragraphs: the least that holds positions 200 to 326 of the file. */
HEADER_SIZE = 336;
/* A run of TAVRIN.EXE uses under 160 bytes of it (measured under DOSBox,
   whose DOS and BIOS take none); the rest is for a real DOS and BIOS and
   for the interrupt handlers of drivers and resident programs. A test
   program that needs more gives its own (--defsym). */
PROVIDE(STACK_SIZE = 1024);
SEGMENT_SIZE = 0x10000;
/* TAVRIN.EXE at its largest: 6446 to 6464 bytes measured, by each clang
   that Debian 12 ships (13 to 19), and a small margin. The memory that the
   documents say it needs allows for no more, since its settings file,
   itself, is read into a block as large. */
FILE_LIMIT = 6528;

SECTIONS
{
  /* TAVRIN.EXE: the file positions that the settings and the longest
     command tail reach, given by the code that writes them
     (settings_layout.cpp). First, so that .image's read-only data leaves
     it alone. */
  .settings_layout 0x40000 (NOLOAD) : { KEEP(*(.rodata.settings_layout)) }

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
    /* Code ends here, data begins: for the test that lists the INTs. */
    code_end = .;
    *(.rodata .rodata.*)
    *(.data .data.*)
    image_end = .;
  }

  .bss (NOLOAD) :
  {
    bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    bss_end = .;
    . = ALIGN(16);
    . += STACK_SIZE;
    stack_top = .;
  }

  /* Sections that only their sizes are asked of: outside the segment, and
     not in the file. Constructors would never run: the start-up code calls
     none. */
  .init_array 0x30000 (NOLOAD) : { *(.init_array .init_array.* .ctors .ctors.*) }

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) *(.discard.*) }
}

/* A number, not an address, for the start-up code's clearing. */
bss_size = bss_end - bss_start;

ASSERT(header_fields_end - ADDR(.header) == 28, "the MZ header's fixed fields must be 28 bytes")
ASSERT(SIZEOF(.header) == HEADER_SIZE, "the MZ header must be HEADER_SIZE bytes")
ASSERT(SIZEOF(.init_array) == 0, "no global may need a constructor: none would run")
ASSERT(SIZEOF(.settings_layout) <= HEADER_SIZE,
       "the settings and the longest tail must lie inside the header's zero padding")
/* TAVRIN.EXE, the one program with the settings layout; a test helper
   may be larger. */
ASSERT(SIZEOF(.settings_layout) == 0 || HEADER_SIZE + image_end <= FILE_LIMIT,
       "TAVRIN.EXE must be at most FILE_LIMIT bytes")
ASSERT(stack_top <= SEGMENT_SIZE, "code, data and stack must fit one 64 KiB segment")
