// The print forms: numbers, zones, indent, and the error trap line they make.
#include "print/forms.h"
#include "scenario.h"

namespace {

TEST_F(Scenario, NumberTextHasNoBlank) {
  EXPECT_EQ(std::string_view(NumberText(7)), "7");
  EXPECT_EQ(std::string_view(NumberText(10)), "10");
  EXPECT_EQ(std::string_view(NumberText(-2)), "-2");
  EXPECT_EQ(std::string_view(NumberText(0)), "0");
  // INT32_MIN has no positive twin in 32 bits, so code that negates first and then writes digits
  // would overflow here.
  EXPECT_EQ(std::string_view(NumberText(INT32_MIN)), "-2147483648");
}

// Zero and positives get a blank where the minus would stand, so 53 and -4 both begin with one
// sign character.
TEST_F(Scenario, WriteNumberHasSignPositionAndTrailingBlank) {
  for (auto [number, text] : {std::pair{53, " 53 "},
                              {0, " 0 "},
                              {200, " 200 "},
                              {-4, "-4 "},
                              {INT32_MAX, " 2147483647 "}}) {
    Fake().transcript.clear();
    WriteNumber(number);
    EXPECT_EQ(Fake().transcript, text);
  }
}

TEST_F(Scenario, NextZoneMovesToTheNextFourteenColumnZone) {
  // Columns count from 1 and zones start at 1, 15, 29, 43, 57 and 71: column 2 needs 13 blanks to
  // reach 15, while a zone's first column needs none.
  for (auto [column, blanks] : {std::pair{1, 0}, {2, 13}, {14, 1}, {15, 0}, {69, 2}, {70, 1}}) {
    Fake().transcript.clear();
    Fake().column = column;
    NextZone();
    EXPECT_EQ(Fake().transcript, std::string(blanks, ' ')) << "from column " << column;
  }
}

TEST_F(Scenario, WriteLinesKeepsALastLineWithoutLineEndOpen) {
  WriteLines("one\ntwo");
  Write(" more");
  EndLine();
  EXPECT_EQ(Fake().transcript, "one\ntwo more\n");
}

// After the line end, "cd" leaves the column at 3, so 12 blanks reach 15; counting all five
// characters would give 9.
TEST_F(Scenario, ALineEndInsideATextStartsTheNextZoneAfresh) {
  Write("ab\ncd");
  NextZone();
  Write("|");
  EXPECT_EQ(Fake().transcript, "ab\ncd" + std::string(12, ' ') + "|");
}

TEST_F(Scenario, IndentStartsTheItemAtTheGivenColumn) {
  Indent(20);
  Write("X");
  EXPECT_EQ(Fake().transcript, std::string(19, ' ') + "X");
}

TEST_F(Scenario, ErrorTrapLineTakesItsLocationFromColumn71) {
  // A one-digit and a two-digit error code, as DOS and POSIX report them.
  for (int code : {5, 13}) {
    // SetUp runs once per test, so the second code needs its own reset, or its line would follow
    // the first one's.
    ResetFake();
    Fake().openErrors[SETTINGS_PATH] = code;
    EXPECT_EQ(Run(""), 2);
    const std::string& line = Fake().transcript;
    EXPECT_EQ(line.substr(0, 65),
              "There has been an error.  Please notify author of these numbers: ");
    std::string code_and_zone = std::string(" ").append(std::to_string(code)).append(" ");
    // The message fills 65 columns, so " 5 " needs two more blanks to reach column 71 and " 13 "
    // needs one.
    code_and_zone.resize(5, ' ');
    EXPECT_EQ(line.substr(65, 5), code_and_zone);
    EXPECT_EQ(line.substr(70), " 0 \n");  // column 71 is index 70
  }
}

}  // namespace
