// The game run from the command line with automatic play: the first level is played to a win.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;

TEST(AutoplayRunTest, TheFirstLevelIsWonAndTheLogSaysSo) {
  fs::path profile = fs::path(testing::TempDir()) / "board_autoplay_profile";
  fs::remove_all(profile);
  // A new player goes straight into the first level; a returning one sees the start screen, and
  // automatic play starts the first level itself. Both runs end with the level cleared.
  for (int run = 0; run < 2; ++run) {
    testrun::RunResult r =
        testrun::RunProgram("mahjong", "--headless --frames 2400 --seed 3 --autoplay --profile " + profile.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("AutoEliminate: level 001 cleared"), std::string::npos) << "run " << run << "\n"
                                                                                      << r.output;
    EXPECT_EQ(r.output.find("[E]"), std::string::npos) << r.output;
  }
  testrun::RunResult plain = testrun::RunProgram("mahjong", "--headless --frames 600 --seed 3 --profile " + profile.string());
  EXPECT_EQ(plain.output.find("AutoEliminate"), std::string::npos) << "without the option nothing plays by itself";
  fs::remove_all(profile);
}

}  // namespace
