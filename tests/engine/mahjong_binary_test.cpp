// Runs the built game program the way a user or CI does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;

using testrun::RunResult;

RunResult RunMahjong(const std::string& args) { return testrun::RunProgram("mahjong", args); }

class MahjongBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(MAHJONG_BIN_DIR) / "mahjong")) GTEST_SKIP() << "the mahjong program is not built";
    // ctest runs the cases of this suite in parallel: each gets a folder of its own.
    profile = fs::path(testing::TempDir()) /
              (std::string("mahjong_profile_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(profile);
  }
  void TearDown() override { fs::remove_all(profile); }
  fs::path profile;
};

TEST_F(MahjongBinaryTest, HeadlessFramesRunAndLeaveALog) {
  RunResult r = RunMahjong("--headless --frames 5 --seed 3 --profile " + profile.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(profile / "mahjong.log"));
}

TEST_F(MahjongBinaryTest, BadCommandLinesShowTheUsage) {
  struct Case {
    const char* args;
    int code;
    const char* fragment;
  } cases[] = {
      {"--no-such-option", 2, "usage: mahjong"},
      {"--frames", 2, "usage: mahjong"},
      {"--frames many", 2, "--frames"},
      {"--help", 0, "--headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult r = RunMahjong(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_NE(r.output.find(c.fragment), std::string::npos) << r.output;
  }
}

}  // namespace
