#include "platform/dos/dos_call.h"

#include "platform/failure.h"

#if defined(__i486__) || defined(__i586__) || defined(__i686__) || defined(__x86_64__)
#error "TAVRIN.EXE is built for the 80386 (-march=i386): later instructions such as CMOV hang it"
#endif

// The compiled code must be 16-bit code (-m16): there a 32-bit move takes an
// operand-size prefix, six bytes in all. No macro tells, so the assembler
// measures one, in a section the link discards.
asm(".pushsection .discard.code_size_probe, \"a\"\n"
    "1: movl $0, %eax\n"
    "2: .if 2b - 1b - 6\n"
    ".error \"TAVRIN.EXE must be compiled with -m16\"\n"
    ".endif\n"
    ".popsection");

void DosFailed(std::uint16_t errorCode) {
  PlatformFailed(errorCode);
}
