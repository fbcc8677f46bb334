// Runs the built game program the way a user or CI does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;

using testrun::RunResult;

RunResult RunMahjong(const std::string& args) { return testrun::RunProgram("mahjong", args); }

// Gives each test a profile path named after the test and removes that folder before and after it.
// Without the built program the tests are skipped, not failed.
class MahjongBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(MAHJONG_BIN_DIR) / "mahjong")) GTEST_SKIP() << "the mahjong program is not built";
    // ctest runs the cases of this suite in parallel: each gets a folder of its own.
    profile = fs::path(testing::TempDir()) /
              (std::string("mahjong_profile_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, so an old log or screenshot cannot
    // satisfy a check.
    fs::remove_all(profile);
  }
  void TearDown() override { fs::remove_all(profile); }
  fs::path profile;
};

TEST_F(MahjongBinaryTest, HeadlessFramesRunAndLeaveALog) {
  RunResult r = RunMahjong("--headless --frames 5 --seed 3 --profile " + profile.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // SetUp leaves no profile folder behind, so the log exists only if this run created both the
  // folder and the file.
  EXPECT_TRUE(fs::exists(profile / "mahjong.log"));
}

TEST_F(MahjongBinaryTest, BadCommandLinesShowTheUsage) {
  // Exit code 2 stands for a command line that cannot be used, including an option given an empty
  // value. A well-formed --data that names a missing folder gives 1, and asking for help is a
  // success with 0.
  struct Case {
    const char* args;
    int code;
    const char* fragment;
  } cases[] = {
      {"--no-such-option", 2, "usage: mahjong"},
      {"--frames", 2, "usage: mahjong"},
      {"--frames many", 2, "--frames"},
      {"--help", 0, "--headless"},
      {"--profile '' --headless --frames 1", 2, "--profile needs a value"},
      {"--data '' --headless --frames 1", 2, "--data needs a value"},
      {"--data /nonexistent/mahjong-data --headless --frames 1", 1, "data folder /nonexistent/mahjong-data does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult r = RunMahjong(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_NE(r.output.find(c.fragment), std::string::npos) << r.output;
  }
}

TEST_F(MahjongBinaryTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
  // The off-screen renderer draws without a display; the PNG cannot go where it is sent.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Three ways to fail: a system file that takes no data, a device that is always full, and a
  // folder that does not exist.
  for (const char* target : {"/proc/version", "/dev/full", "/nonexistent-folder/shot.png"}) {
    SCOPED_TRACE(target);
    // No --headless here, since a screenshot needs frames that are really drawn. The video driver
    // set above reaches the program through the inherited environment.
    RunResult r = RunMahjong(std::string("--frames 2 --profile ") + profile.string() + " --screenshot " + target);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(std::string("Screenshot not written: ") + target), std::string::npos) << r.output;
  }
  fs::path shot = profile / "shot.png";
  // The same command with a writable target succeeds, which ties the failures above to the target
  // and not to the off-screen drawing.
  RunResult ok = RunMahjong("--frames 2 --profile " + profile.string() + " --screenshot " + shot.string());
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  // The size rules out an empty file or a bare header; file_size itself throws if the file is
  // missing.
  EXPECT_GT(fs::file_size(shot), 100u);
}

}  // namespace
