// Calls each function of the table over its inputs and writes one line a
// result, through TableWrite, which the host and the DOS program each give.
#include <array>
#include <type_traits>

#include "tests/translator/table.h"

// The C linkage has to agree with the declaration in tests/translator/dos.cpp, whose DosMain calls
// this, or the DOS program would not link.
extern "C" void TableMain();

namespace {

using lines::Flush;
using lines::Hex;
using lines::Put;

// An overload beside lines::Put: the call for each char picks the one-character version, so this
// does not call itself.
void Put(std::string_view text) {
  for (char c : text) Put(c);
}

// Each value as wide as its type, which the host and the 8086 share.
template <typename T>
void Value(T value) {
  Put(' ');
  // Two digits a byte: an s16 is asked for with 4 digits, an s32 with 8. Signed values are sign
  // extended on the way to u32, so an s8 of -1 arrives as 0xffffffff with a digit count of 2.
  Hex(static_cast<u32>(value), static_cast<int>(sizeof(T) * 2));
}

void Name(std::string_view name) {
  Put(name);
}
void End() {
  Put('\n');
}

// Writes the name, the arguments in order, then " =" and the result, though the result is passed
// ahead of the arguments: Recurse with n = 3 starts "Recurse 0003 =". The digits follow from the
// deduced types, so a plain int or size_t would print at different widths on the host and on DOS;
// callers cast such values to a type of fixed width first. The function under test has returned
// before the first character of its line is put.
template <typename R, typename... A>
void Line(std::string_view name, R result, A... arguments) {
  Name(name);
  (Value(arguments), ...);
  Put(" =");
  Value(result);
  End();
}

// TABLE_RUN takes entries 3 and 4 of these value arrays for its Fill and Store calls, so each
// array needs at least five entries, and changing those two changes the Load and Sum lines as
// well. Zeros and the extreme values may stay in, because Divisible screens the pairs that cannot
// be divided.
constexpr std::array<s8, 6> kS8 = {0, 1, -1, 127, -128, 37};
constexpr std::array<u8, 6> kU8 = {0, 1, 255, 128, 200, 37};
constexpr std::array<s16, 7> kS16 = {0, 1, -1, 32767, -32768, 1234, -777};
constexpr std::array<u16, 6> kU16 = {0, 1, 65535, 32768, 40000, 1234};
// The lowest value is written as a subtraction because 0x80000000 does not fit an s32 and would be
// rejected as narrowing inside the braces.
constexpr std::array<s32, 8> kS32 = {0, 1, -1, 0x7fffffff, -0x7fffffff - 1, 100000, -654321, 77};
constexpr std::array<u32, 7> kU32 = {0, 1, 0xffffffffu, 0x80000000u, 3000000000u, 100000, 77};
// The counts stop at 15, below the width of a 16-bit int, as a shift by the full width or more is
// undefined.
constexpr std::array<s16, 5> kShifts = {0, 1, 4, 9, 15};

// Tells whether a / b and a % b are defined on both the host and the 16-bit target. An s16 of
// -32768 by -1 is left out even on the host, where int could hold 32768, so that both outputs have
// the same lines. An s8 of -128 by -1 stays in, since the division is done in int and gives 128.
// Comparing T(-1) with 0 tells signed types from unsigned ones: for u16 it is 65535, an ordinary
// divisor.
template <typename T>
bool Divisible(T a, T b) {
  if (b == 0) return false;
  // The most negative by -1 overflows where int is T's width.
  return !(static_cast<T>(-1) < 0 && sizeof(T) >= 2 && b == static_cast<T>(-1) &&
           a == static_cast<T>(static_cast<u32>(1) << (sizeof(T) * 8 - 1)));
}

// Runs the whole family of functions for one type. T is pasted into function names and printed in
// line names, so it must be a single identifier such as s16. The branch results are cast to s16 to
// print four digits everywhere. Fill gets a count of 7 for an array of 8 zeros, so the Load lines
// also show the element past that count. For u8, 6 values give 6 * 30 lines, the 36 pairs give 36
// * 20 less 12 for the divisions by zero, and the array gives 9: 897 in all.
#define TABLE_RUN(T, VALUES)                                                                \
  for (T a : VALUES) {                                                                      \
    Line("Neg_" #T, Neg_##T(a), a);                                                         \
    Line("Not_" #T, Not_##T(a), a);                                                         \
    Line("AndConstant_" #T, AndConstant_##T(a), a);                                         \
    Line("OrConstant_" #T, OrConstant_##T(a), a);                                           \
    Line("XorConstant_" #T, XorConstant_##T(a), a);                                         \
    Line("AddConstant_" #T, AddConstant_##T(a), a);                                         \
    Line("ShiftLeft1_" #T, ShiftLeft1_##T(a), a);                                           \
    Line("ShiftLeft3_" #T, ShiftLeft3_##T(a), a);                                           \
    Line("ShiftLeft7_" #T, ShiftLeft7_##T(a), a);                                           \
    Line("ShiftRight1_" #T, ShiftRight1_##T(a), a);                                         \
    Line("ShiftRight3_" #T, ShiftRight3_##T(a), a);                                         \
    Line("ShiftRight7_" #T, ShiftRight7_##T(a), a);                                         \
    Line("MulConstant_" #T, MulConstant_##T(a), a);                                         \
    Line("DivConstant_" #T, DivConstant_##T(a), a);                                         \
    Line("RemConstant_" #T, RemConstant_##T(a), a);                                         \
    Line("LessZero_" #T, LessZero_##T(a), a);                                               \
    Line("EqualConstant_" #T, EqualConstant_##T(a), a);                                     \
    Line("LessConstant_" #T, LessConstant_##T(a), a);                                       \
    Line("BranchZero_" #T, static_cast<s16>(BranchZero_##T(a)), a);                         \
    Line("BranchNegative_" #T, static_cast<s16>(BranchNegative_##T(a)), a);                 \
    for (s16 n : kShifts) {                                                                 \
      Line("ShiftLeftBy_" #T, ShiftLeftBy_##T(a, n), a, n);                                 \
      Line("ShiftRightBy_" #T, ShiftRightBy_##T(a, n), a, n);                               \
    }                                                                                       \
    for (T b : VALUES) {                                                                    \
      Line("Add_" #T, Add_##T(a, b), a, b);                                                 \
      Line("Sub_" #T, Sub_##T(a, b), a, b);                                                 \
      Line("And_" #T, And_##T(a, b), a, b);                                                 \
      Line("Or_" #T, Or_##T(a, b), a, b);                                                   \
      Line("Xor_" #T, Xor_##T(a, b), a, b);                                                 \
      Line("Mul_" #T, Mul_##T(a, b), a, b);                                                 \
      if (Divisible(a, b)) {                                                                \
        Line("Div_" #T, Div_##T(a, b), a, b);                                               \
        Line("Rem_" #T, Rem_##T(a, b), a, b);                                               \
      }                                                                                     \
      Line("Equal_" #T, Equal_##T(a, b), a, b);                                             \
      Line("NotEqual_" #T, NotEqual_##T(a, b), a, b);                                       \
      Line("Less_" #T, Less_##T(a, b), a, b);                                               \
      Line("LessEqual_" #T, LessEqual_##T(a, b), a, b);                                     \
      Line("Greater_" #T, Greater_##T(a, b), a, b);                                         \
      Line("GreaterEqual_" #T, GreaterEqual_##T(a, b), a, b);                               \
      Line("BranchEqual_" #T, static_cast<s16>(BranchEqual_##T(a, b)), a, b);               \
      Line("BranchNotEqual_" #T, static_cast<s16>(BranchNotEqual_##T(a, b)), a, b);         \
      Line("BranchLess_" #T, static_cast<s16>(BranchLess_##T(a, b)), a, b);                 \
      Line("BranchLessEqual_" #T, static_cast<s16>(BranchLessEqual_##T(a, b)), a, b);       \
      Line("BranchGreater_" #T, static_cast<s16>(BranchGreater_##T(a, b)), a, b);           \
      Line("BranchGreaterEqual_" #T, static_cast<s16>(BranchGreaterEqual_##T(a, b)), a, b); \
    }                                                                                       \
  }                                                                                         \
  {                                                                                         \
    T array[8] = {};                                                                        \
    Fill_##T(array, 7, VALUES[3]);                                                          \
    Store_##T(array, 2, VALUES[4]);                                                         \
    for (s16 i = 0; i < 8; ++i) Line("Load_" #T, Load_##T(array, i), i);                    \
    Line("Sum_" #T, Sum_##T(array, 8));                                                     \
  }

void Bytes() {
  constexpr std::array<u16, 6> kWords = {0, 1, 0x1234, 0xabff, 0xff80, 0x7f01};
  for (u16 a : kWords) {
    Line("ByteIncrement", ByteIncrement(a), a);
    Line("ByteShiftRight", ByteShiftRight(a), a);
    Line("ByteSignShiftRight", ByteSignShiftRight(a), a);
    Line("SwapBytes", SwapBytes(a), a);
    Line("BitSet", BitSet(a), a);
    for (u16 b : kWords) {
      Line("ByteOfSum", ByteOfSum(a, b), a, b);
      Line("ByteAnd", ByteAnd(a, b), a, b);
      Line("ByteXor", ByteXor(a, b), a, b);
      Line("ByteOr", ByteOr(a, b), a, b);
      Line("ByteSub", ByteSub(a, b), a, b);
    }
  }
  for (s8 a : kS8) Line("Widen", Widen(a), a);
  // 0xfe and 0x80 have their top bit set, so a load that extends the sign instead of clearing the
  // high byte can show.
  const u8 bytes[] = {'x', 'a', 0xfe, 'a', 'b', 'a', 0x80, 'a'};
  for (u16 a : kWords) Line("ByteLoadPlus", ByteLoadPlus(bytes, a), a);
  // n stays below 8, the number of entries in bytes.
  for (u16 n = 0; n < 8; ++n) Line("ByteCountDown", ByteCountDown(bytes, n), n);
  for (u8 a : kU8) {
    for (u8 b : kU8) {
      Line("ByteMask", ByteMask(a, b), a, b);
      Line("ByteOrRegisters", ByteOrRegisters(a, b, 3), a, b);
      Line("Nibbles", Nibbles(a, b), a, b);
    }
  }
  // The argument is not written, so the two ConstantByte lines are told apart only by their order;
  // the same holds for the DigitAfter lines below.
  Line("ConstantByte", ConstantByte(true));
  Line("ConstantByte", ConstantByte(false));
  const char digits[] = "x7yz";
  Line("DigitAfter", DigitAfter(digits, 8));
  Line("DigitAfter", DigitAfter(digits, 5));
  Line("DigitAfter", DigitAfter(digits + 1, 10));
}

void Calls() {
  Line("Many", Many(1, 100000, 200, -3, 7, -50000, 60000));
  Line("Many", Many(-300, -2, 255, 1000, -1000, 0x12345678, 1));
  const std::string_view text = "a banana and an apple";
  Line("CountChar", CountChar(text, 'a'));
  Line("CountChar", CountChar(text, 'n'));
  std::string_view middle = Middle(text, 2, 6);
  // The size is written too, so a view of the wrong length shows even where the count of 'a'
  // agrees. The cast gives it four digits, as size_t is wider on a 64-bit host.
  Line("Middle", CountChar(middle, 'a'), static_cast<u16>(middle.size()));
  Line("SumOfViews", SumOfViews(text, middle, "xyz"));
  Pair pair = MakePair(-5, 123456, 250);
  // All three fields go on one line, with second in the place of the result. The same pair then
  // serves the two calls below.
  Line("MakePair", pair.second, pair.first, pair.third);
  Line("PairSum", PairSum(pair));
  Line("PairThrough", PairThrough(&pair));
  Line("PairOfConstants", PairOfConstants());
  Line("PairOfArguments", PairOfArguments(-9, 99999));
  for (s16 n = 0; n < 13; ++n) Line("Recurse", Recurse(n), n);
  Line("TextLength", TextLength("eleven long"));
  Line("TextLength", TextLength(""));
  for (s16 a : kS16) Line("Global", Global(a), a);
}

void Memory() {
  u8 bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  u8 other[12] = {};
  // These four calls build on one another and their outcome is written only afterwards, so their
  // order is part of the expected output. SetBytes starts at entry 8 with a count of 3, which ends
  // at entry 10; entry 11 lies outside it and shows a write that goes too far.
  CopyBytes(other, bytes, 10);
  SetBytes(bytes + 8, 0xee, 3);
  MoveBytes(bytes, 0, 2, 6);
  MoveBytes(bytes, 5, 1, 4);
  // The entry of bytes stands as the result, after the entry of other and the index.
  for (u16 i = 0; i < 12; ++i) Line("Bytes", bytes[i], other[i], static_cast<u8>(i));
  Line("CompareBytes", static_cast<s16>(CompareBytes(bytes, other, 12)));
  Line("CompareBytes", static_cast<s16>(CompareBytes(other, bytes, 12)));
  Line("CompareBytes", static_cast<s16>(CompareBytes(other, other, 12)));
  Line("CompareBytes", static_cast<s16>(CompareBytes(bytes, other, 1)));
  // The globals are read as they start out, then after SetGlobals, then after ClearGlobals. The
  // first read has to stay ahead of both calls, or the initial values would go unseen.
  Line("ReadGlobals", ReadGlobalWord(), static_cast<u16>(ReadGlobalByte()));
  Line("PairOfGlobals", PairOfGlobals());
  SetGlobals();
  Line("SetGlobals", ReadGlobalWord(), static_cast<u16>(ReadGlobalByte()));
  Line("PairOfGlobals", PairOfGlobals());
  ClearGlobals();
  Line("ClearGlobals", ReadGlobalWord(), static_cast<u16>(ReadGlobalByte()));
  Line("ViewOfGlobal", ViewOfGlobal(11));
  for (const char* second : {"", "TAVRIN.DAT", "A NAME FAR TOO LONG TO JOIN"}) {
    // The join has a statement of its own because the arguments of one call are evaluated in no
    // fixed order: inside the Line call, joined_text could be measured before it was written.
    const u16 length = JoinTexts("C:\\DOS", '\\', second);
    Line("JoinTexts", length, TextLength(joined_text));
  }
  Line("JoinTexts", JoinTexts("", '/', "X"));
  // Only the size of each text is written, and the sizes 9, 5, 3, 0 and 11 all differ, so each
  // line still points to its input.
  for (std::string_view text : {"C:\\TAVRIN", "C:\\TA", "C:/", "", "C:\\TAVRINC:"}) {
    Line("MatchedPrefix", MatchedPrefix(text), static_cast<u16>(text.size()));
  }
  // Every field starts as 9, so one that ResetRecord leaves alone shows as 9 in its line. The
  // first RecordMatches sees the record before the reset, the other two after it.
  Record record = {9, 9, 9, 9};
  Line("RecordMatches", RecordMatches(&record, 77, 5));
  ResetRecord(&record);
  Line("ResetRecord", record.word, record.byte, record.flag, record.other);
  Line("RecordMatches", RecordMatches(&record, 77, 5));
  Line("RecordMatches", RecordMatches(&record, 77, 6));
  const s16 values[] = {5, -3, 100, 7};
  // The limits reach from -32768, which none of the four values is below, to 32767, which is above
  // them all.
  for (s16 limit : kS16) Line("AnyBelow", AnyBelow(values, 4, limit), limit);
}

}  // namespace

// The order of the runs is the order of the output, which is compared between host and DOS.
// TABLE_RUN expands to a loop and a block, so it takes no semicolon.
extern "C" void TableMain() {
  TABLE_RUN(s8, kS8)
  TABLE_RUN(u8, kU8)
  TABLE_RUN(s16, kS16)
  TABLE_RUN(u16, kU16)
  TABLE_RUN(s32, kS32)
  TABLE_RUN(u32, kU32)
  Bytes();
  Calls();
  Memory();
  // The closing line marks a run that got through the whole table; one that stopped early lacks
  // it. The flush comes after it, so that this line is written out as well.
  Put("end\n");
  Flush();
}
