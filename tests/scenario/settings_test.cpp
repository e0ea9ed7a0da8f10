// Where the settings file is, and how files of any length and content read.
#include "scenario.h"
#include "settings/location.h"
#include "settings/settings_bytes.h"

namespace {

TEST(ProgramDirectory, CutsAtTheLastSeparatorOnly) {
  struct Case {
    std::string_view path;
    std::string_view directory;
  };
  for (auto [path, directory] :
       {Case{"C:\\UTIL\\TAVRIN.EXE", "C:\\UTIL"}, Case{"C:\\TAVRIN.EXE", "C:"},
        Case{"C:\\A\\B\\C\\TAVRIN.EXE", "C:\\A\\B\\C"},
        Case{"C:\\UTIL.OLD\\TAVRIN.EXE", "C:\\UTIL.OLD"}, Case{"C:\\DOS\\CD.EXE", "C:\\DOS"},
        Case{"\\TAVRIN.EXE", ""}, Case{"TAVRIN.EXE", ""}, Case{"", ""},
        Case{"C:\\DIR\\", "C:\\DIR"}}) {
    EXPECT_EQ(ProgramDirectory(path, '\\'), directory) << path;
  }
  EXPECT_EQ(ProgramDirectory("/usr/local/bin/tavrin", '/'), "/usr/local/bin");
}

TEST_F(Scenario, RenamedCopyUsesTavrinExeBesideIt) {
  Fake().programPath = "C:\\DOS\\CD.EXE";
  SetToday(3);
  Run("");
  EXPECT_EQ(Fake().opened, std::vector<std::string>{"C:\\DOS\\TAVRIN.EXE"});
  EXPECT_EQ(Fake().files["C:\\DOS\\TAVRIN.EXE"].size(), 204u);
  EXPECT_EQ(Fake().files.count("C:\\DOS\\CD.EXE"), 0u);
}

TEST_F(Scenario, PosixPathsUseTheirOwnSeparator) {
  Fake().programPath = "/opt/tavrin/bin/tavrin";
  Fake().separator = '/';
  Run("?");
  EXPECT_EQ(Fake().opened, std::vector<std::string>{"/opt/tavrin/bin/TAVRIN.EXE"});
}

// The contents as the run reads them at start-up from a file of these bytes.
FileContents ContentsOf(const std::string& bytes) {
  Fake().files["C:\\FILE"] = bytes;
  return ReadFileContents(OpenOrCreateFile("C:", '\\', "FILE", "never used"));
}

TEST_F(Scenario, SettingsDigitReadsOneAsciiDigitAndZeroForAnythingElse) {
  std::string bytes(210, 'x');
  for (int byte = 0; byte < 256; ++byte) {
    bytes[199] = static_cast<char>(byte);
    int expected = byte >= '0' && byte <= '9' ? byte - '0' : 0;
    EXPECT_EQ(SettingsDigit(ContentsOf(bytes), INTERVAL_POS), expected) << byte;
  }
  bytes[199] = '1';
  bytes[200] = '5';
  EXPECT_EQ(SettingsDigit(ContentsOf(bytes), INTERVAL_POS), 1);  // one byte only, never 15
  EXPECT_EQ(SettingsDigit(ContentsOf(bytes.substr(0, 203)), LAST_DAY_POS), 0);
  EXPECT_EQ(SettingsDigit(ContentsOf(""), INTERVAL_POS), 0);
}

TEST_F(Scenario, ShortFilesReadAsUnsetAndGrowToTheirWrites) {
  // Lengths around both positions; what is read decides the path taken.
  struct Case {
    std::size_t length;
    bool firstRunLines;
    std::size_t lengthAfter;
  };
  for (auto [length, firstRunLines, lengthAfter] :
       {Case{0, true, 204}, Case{199, true, 204}, Case{200, false, 204}, Case{203, false, 204},
        Case{204, false, 204}, Case{205, false, 205}}) {
    ResetFake();
    std::string bytes(length, '3');
    SettingsFile() = bytes;
    SetToday(3);
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(Fake().transcript.find("default 3 day") != std::string::npos, firstRunLines)
        << length;
    EXPECT_EQ(SettingsFile().size(), lengthAfter) << length;
    const std::size_t untouched = std::min<std::size_t>(length, INTERVAL_POS - 1);
    EXPECT_EQ(SettingsFile().substr(0, untouched), bytes.substr(0, untouched)) << length;
  }
}

TEST_F(Scenario, LongFileIsReadUpToTheLimitAndNeverShrinks) {
  std::string bytes = SettingsBytes(3, 1, 40000);
  for (std::size_t i = 300; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  SettingsFile() = bytes;
  SetToday(4);
  Run("");
  EXPECT_EQ(Fake().launches.size(), 1u);
  bytes[203] = '4';
  EXPECT_EQ(SettingsFile(), bytes);
}

TEST_F(Scenario, ContentsAreAtMostTheLimitInOneReadFromTheStart) {
  for (std::size_t length : {0u, 205u, 32765u, 32766u, 32767u, 40000u}) {
    ResetFake();
    SettingsFile() = SettingsBytes(3, 1, length < 205 ? 205 : length).substr(0, length);
    Run("?");
    const std::size_t expected = std::min<std::size_t>(length, 32766);
    EXPECT_EQ(Fake().buffersReserved, std::vector<std::size_t>{expected}) << length;
    EXPECT_EQ(Fake().reads, (std::vector<FakeRead>{{0, expected}})) << length;
  }
}

TEST_F(Scenario, ReadingAfterAWriteStillGivesTheValueReadAtStart) {
  // The default is written, yet the run goes on with the interval 0 it read.
  SetSettings(0, 2);
  SetToday(3);
  Run("");
  EXPECT_EQ(Fake().transcript.substr(Fake().transcript.find('{')),
            "{3}(Tuesday).\nCHKDSK is monitored by TAVRIN.\n");
}

}  // namespace

namespace {

// A valid file cut at every length up to one past the last-day position: what
// each length reads as decides the whole run. Interval 5, last check on
// Tuesday, run on Sunday: the check is due only when both digits are read.
TEST_F(Scenario, TruncatedFileReadsAsWhatRemains) {
  const std::string valid = SettingsBytes(5, 2, 205);
  for (std::size_t length = 0; length <= valid.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    ResetFake();
    SettingsFile() = valid.substr(0, length);
    SetToday(7);
    EXPECT_EQ(Run(""), 0);

    const bool intervalRead = length >= INTERVAL_POS;
    const bool lastDayRead = length >= LAST_DAY_POS;
    EXPECT_EQ(Fake().transcript.find("default 3 day") != std::string::npos, !intervalRead);
    EXPECT_EQ(Fake().launches.size(), lastDayRead ? 1u : 0u);
    EXPECT_EQ(At(INTERVAL_POS), intervalRead ? '5' : '3');
    EXPECT_EQ(At(LAST_DAY_POS), '7');
    EXPECT_EQ(SettingsFile().size(), std::max<std::size_t>(length, LAST_DAY_POS));
    // Only an empty file gets the program at its start; the gap is zero bytes.
    std::string start = length == 0 ? CREATED_FILE_START : valid.substr(0, length);
    start.resize(INTERVAL_POS - 1, '\0');
    EXPECT_EQ(SettingsFile().substr(0, INTERVAL_POS - 1), start);
  }
}

}  // namespace
