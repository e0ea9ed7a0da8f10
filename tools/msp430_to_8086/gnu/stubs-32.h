// A stand-in for glibc's list of the functions it lacks on a 32-bit x86,
// which its headers include for any target whose words are not 64 bits
// wide, the MSP430 among them. Only Debian's i386 headers (libc6-dev-i386)
// have the real one; the freestanding core calls no C library function, so
// an empty list serves.
#pragma once
