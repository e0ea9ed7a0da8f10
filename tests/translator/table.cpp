/*
 * Supplies the small functions whose results the driver prints, one operation or calling pattern
 * in each. A macro stamps out the arithmetic, comparison, branch and array functions for six
 * integer types; the rest handle bytes, views, structs, globals and memory blocks by hand. Where
 * the natural result could differ between machines, the code wraps through unsigned arithmetic or
 * cuts the value to a fixed width. Some functions share variables that outlive the call, so the
 * order of calls is part of the result.
 */
#include "tests/translator/table.h"

#include <type_traits>

namespace {

// Holds the history of the branches taken. It is not reset, so one wrong branch also changes the
// results of later ones.
u16 marks = 0;

// A call on each side of a branch, so that the branch stays a branch.
[[gnu::noinline]] int Mark(int value) {
  // Multiplying by 3 before adding makes the order of the calls count: from 0, Mark(13) and then
  // Mark(16) give 13 and 55. The cast keeps the value modulo 65536.
  marks = static_cast<u16>(marks * 3 + value);
  // Clearing the top bit keeps the result within 0 to 32767, so it fits a 16-bit int and the
  // driver's cast to s16 loses nothing. The variable itself keeps all 16 bits.
  return marks & 0x7fff;
}

}  // namespace

// Carries the total from one call of Global to the next.
s16 global_value = 5;

s16 Global(s16 a) {
  global_value = static_cast<s16>(global_value + a);
  return global_value;
}

// Add, Sub, Neg, Mul and the left shifts work in u32, where overflow wraps, and then cut the
// result to T: s8 127 + 1 gives -128. Right shift, division and comparison stay in T, because
// there the sign matters. Div and Rem have no check, so the caller must leave out a zero divisor
// and the lowest value by -1. Constants are cut to T too, 0x5a5a5a5a being 0x5a for a byte.
// LessZero and BranchNegative go through the signed type, so for unsigned T they test the top bit:
// u8 200 counts as negative.
#define TABLE_DEFINITIONS(T)                                                \
  T Add_##T(T a, T b) {                                                     \
    return static_cast<T>(static_cast<u32>(a) + static_cast<u32>(b));       \
  }                                                                         \
  T Sub_##T(T a, T b) {                                                     \
    return static_cast<T>(static_cast<u32>(a) - static_cast<u32>(b));       \
  }                                                                         \
  T Neg_##T(T a) {                                                          \
    return static_cast<T>(0u - static_cast<u32>(a));                        \
  }                                                                         \
  T And_##T(T a, T b) {                                                     \
    return static_cast<T>(a & b);                                           \
  }                                                                         \
  T Or_##T(T a, T b) {                                                      \
    return static_cast<T>(a | b);                                           \
  }                                                                         \
  T Xor_##T(T a, T b) {                                                     \
    return static_cast<T>(a ^ b);                                           \
  }                                                                         \
  T Not_##T(T a) {                                                          \
    return static_cast<T>(~a);                                              \
  }                                                                         \
  T AndConstant_##T(T a) {                                                  \
    return static_cast<T>(a & static_cast<T>(0x5a5a5a5a));                  \
  }                                                                         \
  T OrConstant_##T(T a) {                                                   \
    return static_cast<T>(a | static_cast<T>(0x24242424));                  \
  }                                                                         \
  T XorConstant_##T(T a) {                                                  \
    return static_cast<T>(a ^ static_cast<T>(0x81818181));                  \
  }                                                                         \
  T AddConstant_##T(T a) {                                                  \
    return static_cast<T>(static_cast<u32>(a) + 0x01230145u);               \
  }                                                                         \
  T ShiftLeft1_##T(T a) {                                                   \
    return static_cast<T>(static_cast<u32>(a) << 1);                        \
  }                                                                         \
  T ShiftLeft3_##T(T a) {                                                   \
    return static_cast<T>(static_cast<u32>(a) << 3);                        \
  }                                                                         \
  T ShiftLeft7_##T(T a) {                                                   \
    return static_cast<T>(static_cast<u32>(a) << 7);                        \
  }                                                                         \
  T ShiftRight1_##T(T a) {                                                  \
    return static_cast<T>(a >> 1);                                          \
  }                                                                         \
  T ShiftRight3_##T(T a) {                                                  \
    return static_cast<T>(a >> 3);                                          \
  }                                                                         \
  T ShiftRight7_##T(T a) {                                                  \
    return static_cast<T>(a >> 7);                                          \
  }                                                                         \
  T ShiftLeftBy_##T(T a, int n) {                                           \
    return static_cast<T>(static_cast<u32>(a) << n);                        \
  }                                                                         \
  T ShiftRightBy_##T(T a, int n) {                                          \
    return static_cast<T>(a >> n);                                          \
  }                                                                         \
  T Mul_##T(T a, T b) {                                                     \
    return static_cast<T>(static_cast<u32>(a) * static_cast<u32>(b));       \
  }                                                                         \
  T Div_##T(T a, T b) {                                                     \
    return static_cast<T>(a / b);                                           \
  }                                                                         \
  T Rem_##T(T a, T b) {                                                     \
    return static_cast<T>(a % b);                                           \
  }                                                                         \
  T MulConstant_##T(T a) {                                                  \
    return static_cast<T>(static_cast<u32>(a) * 10u);                       \
  }                                                                         \
  T DivConstant_##T(T a) {                                                  \
    return static_cast<T>(a / 10);                                          \
  }                                                                         \
  T RemConstant_##T(T a) {                                                  \
    return static_cast<T>(a % 10);                                          \
  }                                                                         \
  bool Equal_##T(T a, T b) {                                                \
    return a == b;                                                          \
  }                                                                         \
  bool NotEqual_##T(T a, T b) {                                             \
    return a != b;                                                          \
  }                                                                         \
  bool Less_##T(T a, T b) {                                                 \
    return a < b;                                                           \
  }                                                                         \
  bool LessEqual_##T(T a, T b) {                                            \
    return a <= b;                                                          \
  }                                                                         \
  bool Greater_##T(T a, T b) {                                              \
    return a > b;                                                           \
  }                                                                         \
  bool GreaterEqual_##T(T a, T b) {                                         \
    return a >= b;                                                          \
  }                                                                         \
  bool LessZero_##T(T a) {                                                  \
    return static_cast<std::make_signed_t<T>>(a) < 0;                       \
  }                                                                         \
  bool EqualConstant_##T(T a) {                                             \
    return a == static_cast<T>(100);                                        \
  }                                                                         \
  bool LessConstant_##T(T a) {                                              \
    return a < static_cast<T>(100);                                         \
  }                                                                         \
  int BranchEqual_##T(T a, T b) {                                           \
    return a == b ? Mark(1) : Mark(2);                                      \
  }                                                                         \
  int BranchNotEqual_##T(T a, T b) {                                        \
    return a != b ? Mark(3) : Mark(4);                                      \
  }                                                                         \
  int BranchLess_##T(T a, T b) {                                            \
    return a < b ? Mark(5) : Mark(6);                                       \
  }                                                                         \
  int BranchLessEqual_##T(T a, T b) {                                       \
    return a <= b ? Mark(7) : Mark(8);                                      \
  }                                                                         \
  int BranchGreater_##T(T a, T b) {                                         \
    return a > b ? Mark(9) : Mark(10);                                      \
  }                                                                         \
  int BranchGreaterEqual_##T(T a, T b) {                                    \
    return a >= b ? Mark(11) : Mark(12);                                    \
  }                                                                         \
  int BranchZero_##T(T a) {                                                 \
    return a == 0 ? Mark(13) : Mark(14);                                    \
  }                                                                         \
  int BranchNegative_##T(T a) {                                             \
    return static_cast<std::make_signed_t<T>>(a) < 0 ? Mark(15) : Mark(16); \
  }                                                                         \
  T Load_##T(const T* p, int i) {                                           \
    return p[i];                                                            \
  }                                                                         \
  void Store_##T(T* p, int i, T v) {                                        \
    p[i] = v;                                                               \
  }                                                                         \
  T Sum_##T(const T* p, int n) {                                            \
    T sum = 0;                                                              \
    for (int i = 0; i < n; ++i) sum = Add_##T(sum, p[i]);                   \
    return sum;                                                             \
  }                                                                         \
  void Fill_##T(T* p, int n, T v) {                                         \
    for (int i = 0; i < n; ++i) p[i] = Add_##T(v, static_cast<T>(i));       \
  }

// T is pasted into the function names, so it must be a single word such as s8. A type added here
// needs a matching TABLE_RUN in the driver to be exercised.
TABLE_DEFINITIONS(s8)
TABLE_DEFINITIONS(u8)
TABLE_DEFINITIONS(s16)
TABLE_DEFINITIONS(u16)
TABLE_DEFINITIONS(s32)
TABLE_DEFINITIONS(u32)

u16 ByteOfSum(u16 a, u16 b) {
  // The sum is cut to its low byte and widened again with zeros: 0xabff + 1 is 0xac00 and gives 0.
  return static_cast<u8>(a + b);
}
u16 ByteIncrement(u16 a) {
  // The carry out of the low byte is dropped, so 0xabff gives 0 and not 0xac00.
  return static_cast<u8>(a + 1);
}
u16 ByteAnd(u16 a, u16 b) {
  return static_cast<u8>(a & b);
}
u16 ByteXor(u16 a, u16 b) {
  return static_cast<u8>(a ^ b);
}
u16 ByteOr(u16 a, u16 b) {
  return static_cast<u8>(a | b);
}
u16 ByteSub(u16 a, u16 b) {
  // A borrow stays inside the byte: 0 - 1 gives 0x00ff.
  return static_cast<u8>(a - b);
}
u16 ByteLoadPlus(const u8* p, u16 a) {
  // Reads the second byte, so p must point to at least two. With 'a' there and a = 0x1234 the sum
  // is 0x1295 and the result 0x95.
  return static_cast<u8>(p[1] + a);
}
u16 ByteShiftRight(u16 a) {
  // The cast comes before the shift, so bit 8 cannot move down into the byte: 0xabff gives 0x7f,
  // while shifting the whole word first would leave 0xff.
  return static_cast<u8>(a) >> 1;
}
u16 ByteSignShiftRight(u16 a) {
  // The low byte is shifted as a signed number and then widened with zeros: 0xff80 is -128, which
  // becomes -32 and returns 0x00e0.
  return static_cast<u8>(static_cast<s8>(a) >> 2);
}
u16 Widen(s8 a) {
  // Going from s8 to u16 copies the sign into the high byte: -128 gives 0xff80.
  return static_cast<u16>(a);
}
u16 SwapBytes(u16 a) {
  // The outer cast drops what the left shift pushes above 16 bits where int is wider: 0x1234 gives
  // 0x3412.
  return static_cast<u16>((a << 8) | (a >> 8));
}
u16 ByteCountDown(const u8* p, u16 n) {
  u16 found = 0;
  // Counts p[n] down to p[1]; p[0] is not read, and n = 0 gives 0 without touching p. The counter
  // is one byte, so just the low byte of n matters.
  for (u8 i = static_cast<u8>(n); i != 0; --i) found += p[i] == 'a';
  return found;
}

s32 Many(s16 a, s32 b, u8 c, s16 d, s16 e, s32 f, u16 g) {
  // b * 3 is 32 bits wide, and so is the running sum from there on. e * 5 is worked out in int on
  // its own, so it must fit 16 bits where int has that width, as -1000 * 5 does.
  return a + b * 3 + c - d + e * 5 + f + g;
}

u16 CountChar(std::string_view text, char c) {
  u16 count = 0;
  // The comparison adds 0 or 1, so an empty view gives 0.
  for (char each : text) count += each == c;
  return count;
}

std::string_view Middle(std::string_view text, u16 from, u16 count) {
  // The view points into the caller's text and copies nothing, so that text must outlive it.
  // Unlike substr there is no clipping: from + count must stay within the text.
  return std::string_view(text.data() + from, count);
}

s32 SumOfViews(std::string_view a, std::string_view b, std::string_view c) {
  u32 sum = 0;
  // The views run on as one text, so where one ends does not affect the result. The unsigned sum
  // wraps, and the cast to u8 makes it the same whether char is signed or not: "ab" gives 97 * 7 +
  // 98 = 777.
  for (std::string_view each : {a, b, c})
    for (char ch : each) sum = sum * 7 + static_cast<u8>(ch);
  return static_cast<s32>(sum);
}

// Returns a whole struct by value, with each member changed so that a plain copy of the arguments
// would show.
Pair MakePair(s16 a, s32 b, u8 c) {
  return {static_cast<s16>(a + 1), b - 1, static_cast<u8>(c + 2)};
}
// Kept out of line so that callers have to pass the struct by value in a real call.
[[gnu::noinline]] s32 PairSum(Pair p) {
  // first is widened when second, an s32, is added, so the sum is 32 bits even where int has 16.
  return p.first + p.second + p.third;
}

s32 Recurse(s16 n) {
  // Zero and negative arguments end at once with 1, as 1 does. The recursive result is s32, so the
  // product is 32 bits wide: 4 gives 24, and 12 is the largest n whose product fits.
  return n <= 1 ? 1 : n * Recurse(static_cast<s16>(n - 1));
}

u16 TextLength(const char* text) {
  // Looks for the closing NUL, so text must be non-null and terminated; the count leaves the NUL
  // out.
  return std::string_view(text).size();
}

void CopyBytes(u8* to, const u8* from, u16 n) {
  // The two blocks must not overlap; MoveBytes is the one for blocks that do.
  __builtin_memcpy(to, from, n);
}
void SetBytes(u8* to, u8 value, u16 n) {
  __builtin_memset(to, value, n);
}
int CompareBytes(const u8* a, const u8* b, u16 n) {
  int result = __builtin_memcmp(a, b, n);
  // memcmp promises a sign but no particular size, so the result is folded to -1, 0 or 1 to be the
  // same with any library.
  return result < 0 ? -1 : result > 0;
}
void MoveBytes(u8* bytes, u16 from, u16 to, u16 n) {
  // from and to are offsets into the same block, and memmove gives the right bytes when the ranges
  // overlap in either direction.
  __builtin_memmove(bytes + to, bytes + from, n);
}

u8 global_byte = 7;
// Read before the first SetGlobals or ClearGlobals, these starting values show whether initialised
// data was set up.
s16 global_word = 300;
Record global_record = {1, 2, 3, 4};
const char global_text[] = "global text";

void ClearGlobals() {
  global_word = 0;
  global_byte = 0;
}
void SetGlobals() {
  global_word = 1234;
  global_byte = 99;
}
u16 ReadGlobalByte() {
  return global_byte;
}
s16 ReadGlobalWord() {
  return global_word;
}
void ResetRecord(Record* record) {
  // Sets three fields and leaves flag as it was, so the caller must have given flag a value.
  record->word = 0;
  record->byte = 5;
  record->other = 77;
}
bool RecordMatches(const Record* record, s16 word, u8 byte) {
  // The argument word is compared with the field other, not with the field word. After
  // ResetRecord, 77 and 5 match.
  return record->other == word && record->byte == byte;
}
s32 PairOfConstants() {
  // Both structs consist of constants: 70003 + 9 gives 70012.
  return PairSum({3, 70000, 0}) + PairSum({0, 0, 9});
}
s32 PairOfGlobals() {
  // The same word goes into a 16-bit and a 32-bit member, so it must be widened with its sign for
  // the second.
  return PairSum({global_word, global_word, global_byte});
}
s32 PairOfArguments(s16 a, s32 b) {
  // Two calls in one expression, each with its own struct; the second mixes a global field, an
  // argument and a constant.
  return PairSum({a, b, 0}) + PairSum({global_record.other, b, 1});
}
u16 ByteMask(u8 a, u8 b) {
  // Adds first and then keeps the low four bits: 200 + 37 is 0xed and gives 13.
  return static_cast<u8>((a + b) & 0x0f);
}
bool BitSet(u16 a) {
  // Tests bit 6 alone: true for 0xabff, false for 0xff80.
  return (a & 0x40) != 0;
}
u16 ByteOrRegisters(u8 a, u8 b, u8 c) {
  // The cast covers just the OR, so adding c can go past 255.
  return static_cast<u8>(a | b) + c;
}
u8 ConstantByte(bool which) {
  return which ? 17 : 200;
}
u16 ViewOfGlobal(u16 length) {
  // The text has 11 characters before its NUL, and length must not run past the array; 11 finds
  // two of them.
  return CountChar(std::string_view(global_text, length), 'l');
}
s32 PairThrough(const Pair* pair) {
  // Copies the struct from memory into the argument, so pair must not be null.
  return PairSum(*pair);
}
u8 Nibbles(u8 a, u8 b) {
  // The low half of a becomes the high half and the high half of b the low one: 0x25 and 0xc8 give
  // 0x5c.
  return static_cast<u8>((a << 4) | (b >> 4));
}
bool AnyBelow(const s16* values, int n, s16 limit) {
  bool any = false;
  // There is no early exit, so all n values are read even after a match; n = 0 gives false.
  for (int i = 0; i < n; ++i) any |= values[i] < limit;
  return any;
}
u8 DigitAfter(const char* text, u8 base) {
  // A character below '0' wraps to a large number, '/' becoming 255, so the single comparison with
  // base rejects both sides of the digit range.
  u8 digit = static_cast<u8>(text[1] - '0');
  // 0xff cannot be mistaken for a digit, because an accepted digit is below base and so at most
  // 254.
  return digit < base ? digit : 0xff;
}

// Holds the last text that was joined; a refused join leaves it as it was.
char joined_text[32];
u16 JoinTexts(std::string_view a, char between, std::string_view b) {
  const std::size_t length = a.size() + 1 + b.size();
  // length counts the separator but not the NUL, so 31 is the longest that fits and 32 is refused.
  // 0xffff is far above any length that can be returned.
  if (a.empty() || length >= sizeof joined_text) return 0xffff;
  char* at = joined_text;
  for (char c : a) *at++ = c;
  *at++ = between;
  for (char c : b) *at++ = c;
  *at = '\0';
  // at has stopped on the NUL, so the difference is the length without it: "C:\DOS" joined to
  // "TAVRIN.DAT" gives 17.
  return static_cast<u16>(at - joined_text);
}

namespace {

[[gnu::noinline]] u8 ByteOf(u16 at) {
  // The text has nine characters before its NUL, so the remainder runs over them and starts again:
  // 9 gives 'C' once more.
  return static_cast<u8>("C:\\TAVRIN"[at % 9]);
}

}  // namespace

u16 MatchedPrefix(std::string_view text) {
  // The loop checks the size before it reads, so an empty text gives 0. It stops at the first
  // difference: "C:/" gives 2.
  u16 matched = 0;
  while (matched < text.size() && ByteOf(matched) == static_cast<u8>(text[matched])) ++matched;
  return matched;
}
