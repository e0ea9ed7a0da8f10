// What the generated functions of the differential test call, and what
// their runners write with: built for the host and, through the MSP430
// route, for DOS, from one source.
#ifndef TESTS_TRANSLATOR_DIFFERENTIAL_SUPPORT_H_
#define TESTS_TRANSLATOR_DIFFERENTIAL_SUPPORT_H_

#include <cstdint>

#include "tests/translator/lines.h"

// One name a type, never an overload: a literal's type differs between the
// host and the MSP430, and would pick a different overload on each.
extern "C" {

// Clobbers what a call may clobber and keeps values of its own live across
// a call of its own, so that a caller's values must survive in the
// registers and memory words a callee saves.
void Churn();

// Each adds its value into the check of the running case.
void SinkBool(bool value);
void SinkS8(s8 value);
void SinkU8(u8 value);
void SinkS16(s16 value);
void SinkU16(u16 value);
void SinkS32(s32 value);
void SinkU32(u32 value);

// Each gives its value back, unseen by the compiler of its caller, which
// compiles another file.
bool PassBool(bool value);
s8 PassS8(s8 value);
u8 PassU8(u8 value);
s16 PassS16(s16 value);
u16 PassU16(u16 value);
s32 PassS32(s32 value);
u32 PassU32(u32 value);

// One line a case: Begin, an Arg for each argument, then one End with the
// result, which also writes the check.
void Begin(const char* name);
void ArgBool(bool value);
void ArgS8(s8 value);
void ArgU8(u8 value);
void ArgS16(s16 value);
void ArgU16(u16 value);
void ArgS32(s32 value);
void ArgU32(u32 value);
void EndBool(bool value);
void EndS8(s8 value);
void EndU8(u8 value);
void EndS16(s16 value);
void EndU16(u16 value);
void EndS32(s32 value);
void EndU32(u32 value);

// The last line, "end", and what is still buffered.
void Finish();
}

#endif  // TESTS_TRANSLATOR_DIFFERENTIAL_SUPPORT_H_
