/*
 * Covers the placeholder formatter and the log built around the same placeholders. The format
 * cases compare finished strings in one table. The log tests mute stderr and read the lines back
 * from a LogCapture; mute and level are static settings, so each test restores them before it
 * ends.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

namespace {

TEST(FormatTest, HolesAndSpecs) {
  // D gives a minimum number of digits, so 1234 stays whole under D3, and a fractional argument
  // loses its fraction first: 7.9 becomes 007 and -0.5 becomes 000. F gives decimals, two when the
  // count is unusable. 1e300 under F2 takes 301 digits, a point and 2 decimals, 304 characters. A
  // hole without a matching argument or closing brace stays in the text as written.
  struct Case {
    std::string got, want;
  } cases[] = {
      {engine::Format("{0}_{1}_time", 2, 7), "2_7_time"},
      {engine::Format("Level {0:D3}", 7), "Level 007"},
      {engine::Format("Level {0:D3}", 1234), "Level 1234"},
      {engine::Format("{0:D2}:{1:D2}", 3, 5), "03:05"},
      {engine::Format("IsNeedLock:{0}, ", true), "IsNeedLock:True, "},
      {engine::Format("{0}", 0.1f), "0.1"},
      {engine::Format("{0}", 3.0f), "3"},
      {engine::Format("{0:F2}", 2.5), "2.50"},
      {engine::Format("{1}{0}", "a", std::string("b")), "ba"},
      {engine::Format("{{{0}}}", 5), "{5}"},
      {engine::Format("missing {3}", 1), "missing {3}"},
      {engine::Format("unclosed {0", 1), "unclosed {0"},
      // Odd specifiers: a width that is not a number is no width; huge values print in full.
      {engine::Format("{0:D-3}", 7), "7"},
      {engine::Format("{0:Dx}|{1:F-1}", 7, 0.5), "7|0.50"},
      {std::to_string(engine::Format("{0:F2}", 1e300).size()), "304"},
      {engine::Format("{0:F40}", 1.0).substr(0, 12), "1.0000000000"},
      {engine::Format("{0:D3}|{1:D3}|{2:D2}", 7.9, -0.5, 1e20), "007|000|100000000000000000000"},
      {engine::Format("{0:D3}", std::nan("")), "nan"},
      {engine::Format("{18446744073709551616}", 1), "{18446744073709551616}"},  // 2^64 wraps to 0
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogTest, CaptureSeesLinesWithLevels) {
  engine::LogCapture capture;
  engine::Log::SetStderr(false);
  engine::Log::I("ID:{0}, ", 4);
  engine::Log::E("bad {0}", "map");
  engine::Log::SetStderr(true);
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, 'I');
  EXPECT_EQ(capture.Lines()[0].text, "ID:4, ");
  EXPECT_EQ(capture.Count("bad map", 'E'), 1);
  // Count matches on level as well as text, so the error line is not found as 'I'.
  EXPECT_EQ(capture.Count("bad map", 'I'), 0);
}

TEST(LogTest, LevelFiltersLowerLines) {
  engine::LogCapture capture;
  engine::Log::SetStderr(false);
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Log::I("hidden");
  engine::Log::W("shown");
  engine::Log::SetLevel(engine::LogLevel::Normal);
  engine::Log::SetStderr(true);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"shown"});
}

}  // namespace
