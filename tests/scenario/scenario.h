// What the scenario tests share: a fresh fake machine per test, and settings
// files made to order.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "settings/settings_bytes.h"

inline const std::string SETTINGS_PATH = "C:\\UTIL\\TAVRIN.EXE";

// What a settings file that TAVRIN created begins with.
inline const std::string CREATED_FILE_START{SETTINGS_FILE_PROGRAM};

// A program file of the usual header size with the two digits at 200 and 204;
// a digit of 0 leaves the position as zero padding.
inline std::string SettingsBytes(int interval, int lastCheckDay, std::size_t size = 512) {
  std::string bytes(size, '\0');
  if (interval > 0) bytes.at(199) = static_cast<char>('0' + interval);
  if (lastCheckDay > 0) bytes.at(203) = static_cast<char>('0' + lastCheckDay);
  return bytes;
}

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override { ResetFake(); }

  // The weekday as TAVRIN counts it: Monday = 1 to Sunday = 7.
  static void SetToday(int weekday) { Fake().dayOfWeek = weekday % 7; }
  static void SetSettings(int interval, int lastCheckDay) {
    Fake().files[SETTINGS_PATH] = SettingsBytes(interval, lastCheckDay);
  }
  static std::string& SettingsFile() { return Fake().files[SETTINGS_PATH]; }
  static int Run(const std::string& tail) {
    Fake().commandTail = tail;
    return RunOnFake();
  }
  static char At(std::size_t position) { return SettingsFile().at(position - 1); }
};

// A test name made from a command tail: its letters and digits, after the case's index.
template <typename Case>
std::string TailName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::to_string(info.index);
  for (char c : info.param.tail.substr(0, 20)) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) name += c;
  }
  return name;
}
