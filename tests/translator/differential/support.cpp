/*
 * Gives the differential test its call targets and writes its result lines. Begin clears a 16-bit
 * check, the sinks mix their values into it, and the End functions print it after the result, so a
 * wrong or misplaced sunk value shows on the line of its case. Churn's state is separate and
 * carries over from case to case. Finish has to come last, since it flushes the output.
 */
#include "tests/translator/differential/support.h"

u16 churn_state = 1;
u16 churn_words[8] = {3, 1, 4, 1, 5, 9, 2, 6};

namespace {

using lines::Flush;
using lines::Put;

u16 check = 0;

void Hex(u32 value, int digits) {
  Put(' ');
  lines::Hex(value, digits);
}

// Rotates the check left by 5 bits before the XOR, so that order counts: from 0, mixing 1 then 2
// gives 0x0022, but 2 then 1 gives 0x0041.
void Mix(u16 value) {
  check = static_cast<u16>((check << 5 | check >> 11) ^ value);
}

void End(u32 value, int digits) {
  Put(' ');
  Put('=');
  Hex(value, digits);
  Put(' ');
  Put('~');
  Hex(check, 4);
  Put('\n');
}

// Kept out of line so that Churn makes real calls, with a, b and c live across the first.
[[gnu::noinline]] u16 Stir(u16 a, u16 b, u16 c) {
  for (u16& word : churn_words) {
    word = static_cast<u16>(word * 5u + a);
    a = static_cast<u16>(a ^ b);
    b = static_cast<u16>(b + c);
  }
  return static_cast<u16>(a + b + c);
}

}  // namespace

extern "C" {

void Churn() {
  u16 a = static_cast<u16>(churn_state * 3u);
  u16 b = static_cast<u16>(churn_words[churn_state & 7] + 1u);
  u16 c = static_cast<u16>(a ^ b);
  u16 d = Stir(a, b, c);
  churn_state = static_cast<u16>(d + a + b + c + Stir(d, a, b));
}

// False mixes in a nonzero pattern too: a 0 would leave a check of 0 as it was.
void SinkBool(bool value) {
  Mix(value ? 0x55 : 0xaa);
}
void SinkS8(s8 value) {
  Mix(static_cast<u8>(value));
}
void SinkU8(u8 value) {
  Mix(value);
}
void SinkS16(s16 value) {
  Mix(static_cast<u16>(value));
}
void SinkU16(u16 value) {
  Mix(value);
}
void SinkS32(s32 value) {
  SinkU32(static_cast<u32>(value));
}
void SinkU32(u32 value) {
  Mix(static_cast<u16>(value));
  Mix(static_cast<u16>(value >> 16));
}

bool PassBool(bool value) {
  return value;
}
s8 PassS8(s8 value) {
  return value;
}
u8 PassU8(u8 value) {
  return value;
}
s16 PassS16(s16 value) {
  return value;
}
u16 PassU16(u16 value) {
  return value;
}
s32 PassS32(s32 value) {
  return value;
}
u32 PassU32(u32 value) {
  return value;
}

void Begin(const char* name) {
  check = 0;
  while (*name) Put(*name++);
}
void ArgBool(bool value) {
  Hex(value, 1);
}
void ArgS8(s8 value) {
  Hex(static_cast<u8>(value), 2);
}
void ArgU8(u8 value) {
  Hex(value, 2);
}
void ArgS16(s16 value) {
  Hex(static_cast<u16>(value), 4);
}
void ArgU16(u16 value) {
  Hex(value, 4);
}
void ArgS32(s32 value) {
  Hex(static_cast<u32>(value), 8);
}
void ArgU32(u32 value) {
  Hex(value, 8);
}
void EndBool(bool value) {
  End(value, 1);
}
void EndS8(s8 value) {
  End(static_cast<u8>(value), 2);
}
void EndU8(u8 value) {
  End(value, 2);
}
void EndS16(s16 value) {
  End(static_cast<u16>(value), 4);
}
void EndU16(u16 value) {
  End(value, 4);
}
void EndS32(s32 value) {
  End(static_cast<u32>(value), 8);
}
void EndU32(u32 value) {
  End(value, 8);
}

void Finish() {
  // The range takes in the literal's closing NUL, which the test below drops.
  for (char c : "end\n")
    if (c) Put(c);
  Flush();
}
}
