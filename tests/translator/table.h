// The functions of the translator's table: built for the host and through
// the MSP430 route, and compared line by line.
#ifndef TESTS_TRANSLATOR_TABLE_H_
#define TESTS_TRANSLATOR_TABLE_H_

#include <cstdint>
#include <string_view>

#include "tests/translator/lines.h"

#define TABLE_ARITHMETIC(T)             \
  T Add_##T(T a, T b);                  \
  T Sub_##T(T a, T b);                  \
  T Neg_##T(T a);                       \
  T And_##T(T a, T b);                  \
  T Or_##T(T a, T b);                   \
  T Xor_##T(T a, T b);                  \
  T Not_##T(T a);                       \
  T AndConstant_##T(T a);               \
  T OrConstant_##T(T a);                \
  T XorConstant_##T(T a);               \
  T AddConstant_##T(T a);               \
  T ShiftLeft1_##T(T a);                \
  T ShiftLeft3_##T(T a);                \
  T ShiftLeft7_##T(T a);                \
  T ShiftRight1_##T(T a);               \
  T ShiftRight3_##T(T a);               \
  T ShiftRight7_##T(T a);               \
  T ShiftLeftBy_##T(T a, int n);        \
  T ShiftRightBy_##T(T a, int n);       \
  T Mul_##T(T a, T b);                  \
  T Div_##T(T a, T b);                  \
  T Rem_##T(T a, T b);                  \
  T MulConstant_##T(T a);               \
  T DivConstant_##T(T a);               \
  T RemConstant_##T(T a);               \
  bool Equal_##T(T a, T b);             \
  bool NotEqual_##T(T a, T b);          \
  bool Less_##T(T a, T b);              \
  bool LessEqual_##T(T a, T b);         \
  bool Greater_##T(T a, T b);           \
  bool GreaterEqual_##T(T a, T b);      \
  bool LessZero_##T(T a);               \
  bool EqualConstant_##T(T a);          \
  bool LessConstant_##T(T a);           \
  int BranchEqual_##T(T a, T b);        \
  int BranchNotEqual_##T(T a, T b);     \
  int BranchLess_##T(T a, T b);         \
  int BranchLessEqual_##T(T a, T b);    \
  int BranchGreater_##T(T a, T b);      \
  int BranchGreaterEqual_##T(T a, T b); \
  int BranchZero_##T(T a);              \
  int BranchNegative_##T(T a);          \
  T Load_##T(const T* p, int i);        \
  void Store_##T(T* p, int i, T v);     \
  T Sum_##T(const T* p, int n);         \
  void Fill_##T(T* p, int n, T v);

TABLE_ARITHMETIC(s8)
TABLE_ARITHMETIC(u8)
TABLE_ARITHMETIC(s16)
TABLE_ARITHMETIC(u16)
TABLE_ARITHMETIC(s32)
TABLE_ARITHMETIC(u32)

// Byte results in word registers: the high byte must come out clear.
u16 ByteOfSum(u16 a, u16 b);
u16 ByteIncrement(u16 a);
u16 ByteAnd(u16 a, u16 b);
u16 ByteXor(u16 a, u16 b);
u16 ByteOr(u16 a, u16 b);
u16 ByteSub(u16 a, u16 b);
u16 ByteLoadPlus(const u8* p, u16 a);
u16 ByteShiftRight(u16 a);
u16 ByteSignShiftRight(u16 a);
u16 Widen(s8 a);
u16 SwapBytes(u16 a);
u16 ByteCountDown(const u8* p, u16 n);

// Calls with many arguments, and structs by value.
s32 Many(s16 a, s32 b, u8 c, s16 d, s16 e, s32 f, u16 g);
u16 CountChar(std::string_view text, char c);
std::string_view Middle(std::string_view text, u16 from, u16 count);
s32 SumOfViews(std::string_view a, std::string_view b, std::string_view c);
struct Pair {
  s16 first;
  s32 second;
  u8 third;
};
Pair MakePair(s16 a, s32 b, u8 c);
s32 PairSum(Pair p);
s32 Recurse(s16 n);
u16 TextLength(const char* text);
void CopyBytes(u8* to, const u8* from, u16 n);
void SetBytes(u8* to, u8 value, u16 n);
int CompareBytes(const u8* a, const u8* b, u16 n);
void MoveBytes(u8* bytes, u16 from, u16 to, u16 n);
s16 Global(s16 a);

// Globals, records through pointers and records built on the stack.
struct Record {
  s16 word;
  u8 byte;
  u8 flag;
  s16 other;
};
void ClearGlobals();
void SetGlobals();
u16 ReadGlobalByte();
s16 ReadGlobalWord();
void ResetRecord(Record* record);
bool RecordMatches(const Record* record, s16 word, u8 byte);
s32 PairOfConstants();
s32 PairOfGlobals();
s32 PairOfArguments(s16 a, s32 b);
u16 ByteMask(u8 a, u8 b);
bool BitSet(u16 a);
u16 ByteOrRegisters(u8 a, u8 b, u8 c);
u8 ConstantByte(bool which);
u16 ViewOfGlobal(u16 length);
s32 PairThrough(const Pair* pair);
u8 Nibbles(u8 a, u8 b);
bool AnyBelow(const s16* values, int n, s16 limit);
u8 DigitAfter(const char* text, u8 base);
// A path joined from two texts, as the DOS layer joins one, into joined_text:
// a byte moved memory to memory, and a byte cleared in memory.
extern char joined_text[32];
u16 JoinTexts(std::string_view a, char between, std::string_view b);
// How many of text's bytes match those that a call gives: a byte in memory
// compared with a register.
u16 MatchedPrefix(std::string_view text);

#endif  // TESTS_TRANSLATOR_TABLE_H_
